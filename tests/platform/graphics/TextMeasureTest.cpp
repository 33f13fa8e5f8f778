#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextMeasure.h"

namespace {

const std::string kSentence = "On an average our users save a lot of money on tax deductions every year";

TextStyle styleWith(const char* fontName, double size) {
    TextStyle style;
    style.font = UIFont::fontWithName(fontName, size);
    return style;
}

}  // namespace

TEST(TextMeasure, WidthGrowsWithTheTextAndScalesWithTheFontSize) {
    auto font = UIFont::fontWithName("Avenir-Medium", 10);
    CGSize shortText = TextMeasure::sizeWithFont("Back", font);
    CGSize longText = TextMeasure::sizeWithFont("Back to the list", font);
    EXPECT_GT(shortText.width, 0);
    EXPECT_GT(longText.width, shortText.width * 2);
    EXPECT_DOUBLE_EQ(longText.height, shortText.height);

    // Metrics are unhinted, so twice the size is twice the width.
    CGSize doubled = TextMeasure::sizeWithFont("Back", font->fontWithSize(20));
    EXPECT_NEAR(doubled.width, 2 * shortText.width, 0.01 * shortText.width);
    EXPECT_NEAR(doubled.height, 2 * shortText.height, 0.05 * shortText.height);
    // A line is about as high as the font is large.
    EXPECT_GT(shortText.height, 10);
    EXPECT_LT(shortText.height, 15);
}

TEST(TextMeasure, FacesDifferAsTheirNamesSay) {
    auto width = [](const char* name) { return TextMeasure::sizeWithAttributes("Mileage Rate:", styleWith(name, 14)).width; };
    EXPECT_GT(width("Verdana-Bold"), width("Verdana"));
    EXPECT_GT(width("Verdana"), width("Avenir-Medium"));  // Avenir is set condensed
}

TEST(TextMeasure, EmptyTextTakesNoSpace) {
    auto font = UIFont::systemFontOfSize(15);
    EXPECT_EQ(TextMeasure::sizeWithFont("", font), (CGSize{0, 0}));
    EXPECT_EQ(TextMeasure::boundingRectWithSize("", {100, 100}, NSStringDrawingUsesLineFragmentOrigin, TextStyle{}),
              (CGRect{}));
}

TEST(TextMeasure, WrappingHonoursTheWidth) {
    auto font = UIFont::fontWithName("Verdana", 12);
    CGSize oneLine = TextMeasure::sizeWithFont(kSentence, font);
    CGSize wrapped = TextMeasure::sizeWithFont(kSentence, font, 120);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, 4 * oneLine.height);
    EXPECT_LT(wrapped.height, 10 * oneLine.height);

    // A word longer than the line is broken rather than overflowing.
    CGSize longWord = TextMeasure::sizeWithFont("Supercalifragilisticexpialidocious", font, 50);
    EXPECT_LE(longWord.width, 50);
    EXPECT_GT(longWord.height, oneLine.height);

    // Truncating modes keep one line within the width.
    CGSize truncated = TextMeasure::sizeWithFont(kSentence, font, 120, NSLineBreakMode::ByTruncatingTail);
    EXPECT_LE(truncated.width, 120);
    EXPECT_DOUBLE_EQ(truncated.height, oneLine.height);
}

TEST(TextMeasure, BoundingRectWrapsOnlyWithLineFragmentOrigin) {
    TextStyle style = styleWith("Avenir-Medium", 15);
    CGSize box{200, std::numeric_limits<double>::max()};
    CGRect single = TextMeasure::boundingRectWithSize(kSentence, box, 0, style);
    CGRect wrapped = TextMeasure::boundingRectWithSize(kSentence, box, NSStringDrawingUsesLineFragmentOrigin, style);
    EXPECT_GT(single.size.width, 200);
    EXPECT_LE(wrapped.size.width, 200);
    EXPECT_GT(wrapped.size.height, 2 * single.size.height);
    EXPECT_EQ(wrapped.origin, (CGPoint{0, 0}));

    // Explicit line breaks count in both.
    CGRect lines = TextMeasure::boundingRectWithSize("Date:\nDuration:\nPurpose:", box, 0, style);
    EXPECT_NEAR(lines.size.height, 3 * TextMeasure::sizeWithAttributes("Date:", style).height, 1);
}

TEST(TextMeasure, IndentsNarrowTheLines) {
    TextStyle plain = styleWith("Verdana", 9);
    TextStyle indented = plain;
    indented.firstLineHeadIndent = 4;
    indented.headIndent = 4;
    indented.tailIndent = -4;
    CGSize box{90, 1000};
    CGRect a = TextMeasure::boundingRectWithSize(kSentence, box, NSStringDrawingUsesLineFragmentOrigin, plain);
    CGRect b = TextMeasure::boundingRectWithSize(kSentence, box, NSStringDrawingUsesLineFragmentOrigin, indented);
    EXPECT_LE(b.size.width, 86);  // lines end 4 points short of the box
    EXPECT_GE(b.size.height, a.size.height);

    // Line spacing adds to every gap between lines.
    TextStyle spaced = plain;
    spaced.lineSpacing = 10;
    TextLayout layout(kSentence, plain, 90, true);
    CGRect c = TextMeasure::boundingRectWithSize(kSentence, box, NSStringDrawingUsesLineFragmentOrigin, spaced);
    EXPECT_NEAR(c.size.height, a.size.height + 10 * (layout.lineCount() - 1), 0.5);
}

TEST(TextMeasure, InvalidUtf8IsMeasuredNotDropped) {
    auto font = UIFont::systemFontOfSize(12);
    EXPECT_GT(TextMeasure::sizeWithFont(std::string("ab\xff\xfe", 4), font).width,
              TextMeasure::sizeWithFont("ab", font).width);
}

// A caret after a tab stands at the next stop, 28 points apart, and the text
// is drawn as wide as the caret says.
TEST(TextMeasure, TabsStopEveryTwentyEightPoints) {
    const TextStyle style = styleWith("Avenir-Medium", 17);
    for (const std::string before : {"", "a", "  carwash ", "Mileage Rate:"}) {
        const CGFloat lead = TextLayout(before, style, 0, false).caretRectAtEnd().origin.x;
        const TextLayout tabbed(before + "\t", style, 0, false);
        const CGFloat caret = tabbed.caretRectAtEnd().origin.x;
        EXPECT_NEAR(caret, (std::floor(lead / 28) + 1) * 28, 0.5) << '"' << before << '"';
        EXPECT_NEAR(tabbed.size().width, caret, 1) << '"' << before << '"';
    }
}

// A text with blank lines between its paragraphs is drawn as high as it was
// measured, whatever the scale it is drawn at (a window's display, a 3x
// picture), and its carets stay where they were.
TEST(TextMeasure, BlankLinesAreDrawnAsHighAsMeasuredAtEveryScale) {
    const std::string text = "Top line\n\n\nBottom line";
    const TextStyle style = styleWith("Avenir-Medium", 13);
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        const TextLayout layout(text, style, 200, true);
        const CGFloat height = layout.size().height;
        const CGRect caret = layout.caretRect(text.size());
        const int width = 200 * scale, rows = static_cast<int>(std::ceil(height + 20) * scale);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        cairo_set_source_rgb(cr, 0, 0, 0);
        layout.draw(cr, CGPointMake(0, 0), height);
        cairo_surface_flush(surface);
        int lowestInk = -1;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                if (data[y * stride + 4 * x + 3] > 128) lowestInk = y;
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        // The last line's letters stand in its own line, at the foot of the measured height.
        EXPECT_GT(lowestInk, (caret.origin.y + caret.size.height / 2) * scale);
        EXPECT_LE(lowestInk, height * scale);
        EXPECT_EQ(layout.caretRect(text.size()).origin.y, caret.origin.y) << "after drawing";
    }
}
