/*
 * The tests look fonts up by name and check both what the font object reports and what pango loads
 * when a one-letter text is laid out in it. A parameterised test runs the same checks over a table
 * of requested names, while the plain tests cover refused names and sizes, the system fonts, the
 * family listing and resizing. The two views differ on purpose: a font keeps the name it was asked
 * for although a DejaVu face does the drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"

namespace {

// The description of the face pango really loads for the font.
std::string loadedFace(const std::shared_ptr<UIFont>& font) {
    TextStyle style;
    style.font = font;
    // The layout is a temporary that is gone after this statement, so the description is handed
    // back as a string of its own.
    return TextLayout("x", style, 0, false).loadedFontDescription();
}

// The three flags describe the loaded face, not the requested name: Avenir-Book says nothing of
// its width, yet condensed is true for it.
struct FontCase {
    const char* name;
    const char* family;
    bool bold;
    bool oblique;
    bool condensed;
};

// A case-sensitive substring search, so "Condensed" is also found inside "Semi-Condensed" and one
// flag covers both widths.
bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

class FontMapping : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontMapping, KeepsTheRequestedNameAndDrawsWithDejaVu) {
    const FontCase& c = GetParam();
    auto font = UIFont::fontWithName(c.name, 17);
    // A null font ends this case here, before the lines below dereference it.
    ASSERT_NE(font, nullptr) << c.name;
    EXPECT_EQ(font->fontName(), c.name);
    EXPECT_EQ(font->familyName(), c.family);
    EXPECT_EQ(font->pointSize(), 17);
    // What pango really loaded, e.g. "DejaVu Sans Bold Semi-Condensed 17".
    std::string loaded = loadedFace(font);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(loaded.rfind("DejaVu Sans ", 0), 0u) << c.name << " loaded as " << loaded;
    // The prefix above would also accept "DejaVu Sans Mono", so the other families are ruled out
    // by word.
    EXPECT_FALSE(has(loaded, "Mono") || has(loaded, "Serif")) << loaded;
    EXPECT_EQ(has(loaded, "Bold"), c.bold) << loaded;
    EXPECT_EQ(has(loaded, "Oblique"), c.oblique) << loaded;
    EXPECT_EQ(has(loaded, "Condensed"), c.condensed) << loaded;
    EXPECT_TRUE(has(loaded, " 17")) << loaded;
}

// Each row becomes a test of its own. The last one asks for an italic and expects a face with both
// "Bold" and "Oblique" in its description but no "Condensed".
INSTANTIATE_TEST_SUITE_P(
    NamesTheScreensUse, FontMapping,
    ::testing::Values(FontCase{"Avenir-Book", "Avenir", false, false, true},
                      FontCase{"Avenir-Roman", "Avenir", false, false, true},
                      FontCase{"Avenir-Medium", "Avenir", false, false, true},
                      FontCase{"Avenir-Heavy", "Avenir", true, false, true},
                      FontCase{"Avenir-Black", "Avenir", true, false, true},
                      FontCase{"Avenir-Oblique", "Avenir", false, true, true},
                      FontCase{"Verdana", "Verdana", false, false, false},
                      FontCase{"Verdana-Bold", "Verdana", true, false, false},
                      FontCase{"Helvetica", "Helvetica", false, false, true},
                      FontCase{"Helvetica-Bold", "Helvetica", true, false, true},
                      FontCase{"HelveticaNeue", "Helvetica Neue", false, false, true},
                      FontCase{"SegoeUI-Bold", "Segoe UI", true, false, false},
                      FontCase{"SegoeUIBlack-Italic", "Segoe UI Black", true, true, false}));

TEST(UIFont, MissingNamesAndUndrawableSizesGiveNoFont) {
    // Names must match exactly: "avenir-medium" differs from a known name only in case, and
    // "Avenir" is a family rather than a font.
    for (const char* name : {"Lato-Black", "NoSuchFont", "", "avenir-medium", "Avenir"}) {
        EXPECT_EQ(UIFont::fontWithName(name, 20), nullptr) << name;
    }
    // NaN compares false with everything, so a plain "size <= 0" check would let it through; it
    // needs a case of its own.
    for (double size : {0.0, -3.0, std::nan("")}) {
        EXPECT_EQ(UIFont::fontWithName("Verdana", size), nullptr) << size;
    }
}

TEST(UIFont, SystemFontsAlwaysExist) {
    auto regular = UIFont::systemFontOfSize(15);
    auto bold = UIFont::boldSystemFontOfSize(20);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular->fontName(), bold->fontName());
    EXPECT_EQ(bold->pointSize(), 20);
    // The size follows "Bold" directly, so a face with a width word between them would fail.
    EXPECT_EQ(loadedFace(bold).rfind("DejaVu Sans Bold 20", 0), 0u) << loadedFace(bold);
    // Unlike fontWithName, which gives null for size 0, the system font falls back to 12 points.
    ASSERT_NE(UIFont::systemFontOfSize(0), nullptr);
    EXPECT_EQ(UIFont::systemFontOfSize(0)->pointSize(), 12);
}

TEST(UIFont, FamiliesListTheirFontsAndEveryListedFontExists) {
    auto families = UIFont::familyNames();
    for (const char* family : {"Avenir", "Verdana", "Helvetica"}) {
        EXPECT_NE(std::find(families.begin(), families.end(), family), families.end()) << family;
    }
    EXPECT_EQ(std::find(families.begin(), families.end(), "Lato"), families.end());
    for (const auto& family : families) {
        auto names = UIFont::fontNamesForFamilyName(family);
        // Without this check a family with no names would pass, because the loop below would not
        // run.
        EXPECT_FALSE(names.empty()) << family;
        for (const auto& name : names) {
            auto font = UIFont::fontWithName(name, 10);
            ASSERT_NE(font, nullptr) << name;
            // This closes the circle from family to font name to font and back to the same family.
            EXPECT_EQ(font->familyName(), family);
        }
    }
    auto verdana = UIFont::fontNamesForFamilyName("Verdana");
    // Comparing whole vectors fixes the order of the names as well as their presence.
    EXPECT_EQ(verdana, (std::vector<std::string>{"Verdana", "Verdana-Bold"}));
    EXPECT_TRUE(UIFont::fontNamesForFamilyName("Lato").empty());
}

TEST(UIFont, FontWithSizeKeepsTheName) {
    // The new size differs from the old one, so getting the original font back would be noticed at
    // the point size check.
    auto font = UIFont::fontWithName("Avenir-Heavy", 18)->fontWithSize(9);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->fontName(), "Avenir-Heavy");
    EXPECT_EQ(font->pointSize(), 9);
}
