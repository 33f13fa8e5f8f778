/*
 * The tests draw the same texts twice on an offscreen cairo image, once through each text's own
 * layout and once gathered in a single glyph run, and compare the pixels. The layout's drawing is
 * the reference, so no stored picture is needed. A small tolerance absorbs blending at touching
 * glyphs, and a comparison with a blank image makes sure something was drawn. A last test covers
 * texts the run must turn down, leaving them for the layout to draw.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/GlyphRun.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "tests/support/TestEnvironment.h"

namespace {
// The boxes of the cases fit this width exactly: the row of cells takes 70 + 100 + 70 = 240.
constexpr int kWidth = 240, kHeight = 120;
// As a maximum height this means that no line is left out.
constexpr double kInfinite = std::numeric_limits<double>::infinity();

struct Text {
    std::string text;
    const char* font;
    NSTextAlignment alignment;
    CGFloat width;  // of the box; lines wrap at it
    CGPoint origin;
    CGFloat maxHeight;
    GlyphRun::Color color;
};

// Both ways of drawing take their style from here, so indents, wrapping and alignment are the same
// on each side of the comparison.
TextStyle styleOf(const Text& t) {
    TextStyle style;
    style.font = UIFont::fontWithName(t.font, 11);
    style.alignment = t.alignment;
    style.lineBreakMode = NSLineBreakMode::ByWordWrapping;
    style.headIndent = 4;
    style.tailIndent = -4;
    return style;
}

// The pixels of the texts on a white image, each drawn by its layout, or all
// gathered in one run (nullopt when the run refuses one of them).
std::optional<std::vector<unsigned char>> render(const std::vector<Text>& texts, bool gathered) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // A refusal is only noted, not returned at once, so that the context and the surface are still
    // released at the end.
    bool refused = false;
    {
        GlyphRun run;
        for (const auto& t : texts) {
            // The layout lives for one turn of the loop, while the run is shown after it. The run
            // must therefore hold all it needs from a layout once add returns.
            TextLayout layout(t.text, styleOf(t), t.width, true);
            if (gathered) {
                // After the first refusal the short circuit skips add for the remaining texts; the
                // result is dropped anyway.
                refused = refused || !run.add(cr, layout, t.origin, t.maxHeight, t.color);
            } else {
                cairo_set_source_rgba(cr, t.color[0], t.color[1], t.color[2], t.color[3]);
                layout.draw(cr, t.origin, t.maxHeight);
            }
        }
        // When the layouts have drawn the texts themselves the run is empty, and this adds nothing
        // to the image.
        run.show(cr);
    }
    // Cairo requires a flush before the pixels of a surface are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The data belongs to the surface, so it is copied before the surface is destroyed. Rows are
    // stride bytes apart, which makes the size stride times height.
    std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * kHeight);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (refused) return std::nullopt;
    return pixels;
}

// Pixels that differ between the two images, and the largest difference of a
// channel. Glyphs shown in one operation are blended as one shape, so a pixel
// that two neighbouring glyphs of separate operations both touch may differ
// slightly; a glyph misplaced or missing changes many pixels, and much.
struct Difference {
    int pixels = 0;
    int most = 0;
};
// Both images must have the same size, since the length of the first also bounds the reads from
// the second.
Difference differenceOf(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Difference d;
    // One step is one pixel of four bytes. Channel differences of 0, 3, 5 and 0 count as one pixel
    // with a largest difference of 5.
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
        d.pixels += most > 0;
        d.most = std::max(d.most, most);
    }
    return d;
}

class GlyphRunTest : public DrivloTest {};

TEST_F(GlyphRunTest, ShowsTheTextsAsTheirLayoutsDrawThem) {
    const GlyphRun::Color black{0, 0, 0, 1}, red{0.8, 0.1, 0.1, 1};
    struct Case {
        const char* name;
        std::vector<Text> texts;
    };
    const Case cases[] = {
        {"a row of cells in two fonts and colours",
         {{" 03-Dec-2022", "Verdana", NSTextAlignment::Left, 70, {0, 10}, kInfinite, black},
          {" Office, 12 Main Street", "Verdana-Bold", NSTextAlignment::Center, 100, {70, 10}, kInfinite, red},
          {" $ 10.50", "Verdana", NSTextAlignment::Right, 70, {170, 10}, kInfinite, black}}},
        {"wrapped lines, those below the height left out but the first",
         {{" From the office at 12 Main Street to the warehouse by the river", "Verdana", NSTextAlignment::Left, 120,
           {0, 0}, 30, black},
          {" Kerning: AVAWAY To Ty", "Verdana", NSTextAlignment::Left, 120, {120, 0}, 1, black}}},
        {"letters from a fallback font and combining marks",
         {{" Caf\u00e9 \u00e5 \u0431\u0443\u043a\u0432\u0430 e\u0301 \u2192", "Verdana",
           NSTextAlignment::Left, 230, {0, 40}, kInfinite, black}}},
        {"an empty text beside another", {{"", "Verdana", NSTextAlignment::Left, 70, {0, 0}, kInfinite, black},
                                          {" 5.5 mi", "Verdana", NSTextAlignment::Left, 70, {70, 0}, kInfinite, red}}},
    };
    for (const auto& c : cases) {
        auto drawn = render(c.texts, false);
        auto gathered = render(c.texts, true);
        ASSERT_TRUE(drawn && gathered) << c.name;
        auto difference = differenceOf(*drawn, *gathered);
        // Up to three pixels may differ, each by at most 16 of 255 in a channel, which leaves room
        // for touching glyph edges but not for a shifted letter.
        EXPECT_LE(difference.pixels, 3) << c.name;
        EXPECT_LE(difference.most, 16) << c.name;
        // Two blank images would agree perfectly, so the drawn one must also differ from an empty
        // page in more than 100 pixels.
        EXPECT_GT(differenceOf(*drawn, *render({}, false)).pixels, 100) << c.name << ": nothing was drawn";
    }
}

TEST_F(GlyphRunTest, RefusesWhatOnlyTheLayoutCanDraw) {
    const GlyphRun::Color black{0, 0, 0, 1};
    const char* texts[] = {
        " \u05e9\u05dc\u05d5\u05dd world",  // a right-to-left run
        " \U00013000 missing",              // a character no font has: pango draws a box
    };
    for (const char* text : texts) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        Text t{text, "Verdana", NSTextAlignment::Left, 200, {0, 0}, kInfinite, black};
        TextLayout layout(t.text, styleOf(t), t.width, true);
        GlyphRun run;
        // The height is unlimited here, so a refusal cannot come from a lack of room.
        EXPECT_FALSE(run.add(cr, layout, t.origin, t.maxHeight, t.color)) << text;
        // A refused text must leave no glyphs behind, or it would be shown in part by the run and
        // again by the layout.
        EXPECT_TRUE(run.empty()) << text;
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}
}  // namespace
