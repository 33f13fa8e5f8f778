/*
 * Checks text ranges counted in UTF-16 units over UTF-8 strings: measuring, cutting, replacing and
 * searching in plain strings, then attribute runs in attributed ones. The emoji in the samples
 * takes two units, so positions after it differ from both byte and character counts. A range that
 * ends beyond the text throws std::out_of_range in the replacing and attribute calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UTF16Text.h"

TEST(UTF16TextTest, CountsAndCutsInUTF16Units) {
    const std::string text = "Café 😀 ok";
    // "Café" takes 0 to 3, the emoji 5 and 6, and "ok" 8 and 9.
    EXPECT_EQ(UTF16Text::length(text), 10u);
    EXPECT_EQ(UTF16Text::substring(text, NSMakeRange(5, 2)), "😀");
    EXPECT_EQ(UTF16Text::substring(text, NSMakeRange(6, 1)), "😀");  // half a pair widens
    EXPECT_EQ(UTF16Text::replacing(text, NSMakeRange(3, 1), "e"), "Cafe 😀 ok");
    // The range would end at 11, one past the ten units.
    EXPECT_THROW(UTF16Text::replacing(text, NSMakeRange(9, 2), ""), std::out_of_range);
    // The literal is split because a directly following "b" would be read as part of the hex
    // escape.
    EXPECT_EQ(UTF16Text::length(std::string("a\xFF"
                                            "b")),
              3u);  // an invalid byte counts as one character
}

TEST(UTF16TextTest, FindsTextWhateverItsCase) {
    struct Case {
        std::string text, search;
        bool caseInsensitive;
        NSRange expected;
    };
    // A missing text gives {NSNotFound, 0}, and so does an empty search. With several matches the
    // first one counts, as with "école" at 0.
    const Case cases[] = {
        {"Trip to Café", "café", true, {8, 4}},   {"Trip to Café", "café", false, {NSNotFound, 0}},
        {"😀 Business", "BUSINESS", true, {3, 8}}, {"ÉCOLE école", "école", true, {0, 5}},
        {"abc", "", true, {NSNotFound, 0}},       {"abc", "abcd", true, {NSNotFound, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UTF16Text::rangeOfString(c.text, c.search, c.caseInsensitive), c.expected) << c.text;
}

TEST(NSAttributedStringTest, AttributesSplitAndMergeRuns) {
    auto red = UIColor::colorWithRed(1, 0, 0, 1);
    auto spacing = std::make_shared<NSMutableParagraphStyle>();
    spacing->setLineSpacing(4);
    NSMutableAttributedString text("😀 Business trip", {{NSParagraphStyleAttributeName, spacing}});
    EXPECT_EQ(text.length(), 16u);

    text.addAttribute(NSForegroundColorAttributeName, red, NSMakeRange(3, 8));
    // Colouring "Business" cuts the text into 0 to 2, 3 to 10 and 11 to 15; the paragraph style
    // stays on each part.
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1].range, NSMakeRange(3, 8));
    EXPECT_EQ(text.attribute<UIColor>(NSForegroundColorAttributeName, 3), red);
    EXPECT_EQ(text.attribute<UIColor>(NSForegroundColorAttributeName, 11), nullptr);
    EXPECT_EQ(text.attribute<NSParagraphStyle>(NSParagraphStyleAttributeName, 12)->lineSpacing(), 4);

    text.removeAttribute(NSForegroundColorAttributeName, NSMakeRange(0, 16));
    EXPECT_EQ(text.runs().size(), 1u);  // equal neighbours merge again
    // 10 + 7 = 17 runs one unit past the length of 16.
    EXPECT_THROW(text.addAttribute(NSForegroundColorAttributeName, red, NSMakeRange(10, 7)), std::out_of_range);
}
