/*
 * Draws controls into images and checks where their text, images and glyphs land. A test sets up a
 * view, renders it at scale 1 so that points and pixels agree, and searches rectangles for dark or
 * coloured pixels, since exact glyph shapes depend on the font. Backgrounds are mostly set to
 * white, so that a dark pixel can be taken for text. States such as disabled or editing are tested
 * by changing the same view and drawing it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Whether any pixel in the rectangle (pixels) is dark (text drawn in black).
bool hasInk(const UIImage& image, int x0, int y0, int x1, int y1) {
    // The far edges x1 and y1 are left out, so rectangles side by side share no pixel. The alpha
    // check is needed because a clear pixel has zero channels and would pass for black.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            RGBA8 p = image.pixelAt(x, y);
            if (p.a > 0 && p.r < 128 && p.g < 128 && p.b < 128) return true;
        }
    return false;
}

std::shared_ptr<UIImage> solid(int width, int height, std::uint32_t argb) {
    // At scale 1 the image is as many points large as it has pixels, so it can be compared with
    // view frames directly.
    return UIImage::imageWithPixels(width, height, 1, std::vector<std::uint32_t>(width * height, argb));
}

std::shared_ptr<UILabel> whiteLabel(const std::string& text) {
    // Large enough for a short line at 17 points with room to spare on all sides, so that a change
    // of alignment can be seen.
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 200, 40));
    label->setBackgroundColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(17));
    label->setText(text);
    return label;
}

// Serves three rows of which only the middle one has text, so the place of the ink tells whether
// the rows were laid out in order.
struct OneRow : UITableViewDataSource {
    long numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                           const NSIndexPath& ip) override {
        // Makes a new cell at each call and asks the table for none to reuse, so no earlier text
        // can be left in it.
        auto cell = std::make_shared<UITableViewCell>();
        cell->textLabel()->setText(ip.row == 1 ? "Middle row" : "");
        return cell;
    }
};

class ControlRenderingTest : public DrivloTest {};

}  // namespace

TEST_F(ControlRenderingTest, LabelsDrawTheirTextWhereTheirAlignmentPutsIt) {
    auto label = whiteLabel("Hello");
    auto image = ViewRenderer::renderViewToImage(label, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(hasInk(*image, 0, 0, 100, 40));
    // The short word ends well before x 120, so ink here would mean a wrong alignment. The same
    // two areas swap their results once the text is right aligned.
    EXPECT_FALSE(hasInk(*image, 120, 0, 200, 40));
    EXPECT_FALSE(hasInk(*image, 0, 0, 200, 6));  // centred vertically: clear above and below
    EXPECT_FALSE(hasInk(*image, 0, 34, 200, 40));

    label->setTextAlignment(NSTextAlignment::Right);
    image = ViewRenderer::renderViewToImage(label, 1);
    EXPECT_FALSE(hasInk(*image, 0, 0, 100, 40));
    EXPECT_TRUE(hasInk(*image, 120, 0, 200, 40));

    // The label was drawn with text before, so this also shows that nothing of the old text stays.
    label->setText("");
    EXPECT_FALSE(hasInk(*ViewRenderer::renderViewToImage(label, 1), 0, 0, 200, 40));
}

TEST_F(ControlRenderingTest, ImageViewsPlaceTheirImageByContentMode) {
    auto view = std::make_shared<UIImageView>(solid(10, 10, 0xFFFF0000));  // red
    // A view made from an image takes the image's size until a frame is set.
    EXPECT_EQ(view->frame().size, CGSizeMake(10, 10));
    view->setFrame(CGRectMake(0, 0, 100, 50));
    view->setBackgroundColor(UIColor::colorWithRed(0, 0, 1, 1));
    // The scale is the smaller of 100 / 10 and 50 / 10, so the image becomes 50 x 50 and lies
    // centred from x 25 to 75. Column 10 shows the blue background and column 50 the image.
    view->setContentMode(UIViewContentModeScaleAspectFit);
    auto image = ViewRenderer::renderViewToImage(view, 1);
    EXPECT_EQ(image->pixelAt(10, 25), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(image->pixelAt(50, 25), (RGBA8{255, 0, 0, 255}));

    view->setContentMode(UIViewContentModeScaleToFill);
    EXPECT_EQ(ViewRenderer::renderViewToImage(view, 1)->pixelAt(10, 25), (RGBA8{255, 0, 0, 255}));
    // Not scaled in this mode, the image covers only columns 0 to 9 of the corner, so column 15 is
    // background.
    view->setContentMode(UIViewContentModeTopLeft);
    image = ViewRenderer::renderViewToImage(view, 1);
    EXPECT_EQ(image->pixelAt(5, 5), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(image->pixelAt(15, 5), (RGBA8{0, 0, 255, 255}));
}

TEST_F(ControlRenderingTest, ButtonsDrawTheirTitleAndTablesTheirRows) {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 120, 44));
    button->setBackgroundColor(UIColor::whiteColor());
    button->setTitle("OK", UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    auto image = ViewRenderer::renderViewToImage(button, 1);
    // The title is centred around x 60, so the outer 30 points hold no ink.
    EXPECT_TRUE(hasInk(*image, 40, 10, 80, 34));
    EXPECT_FALSE(hasInk(*image, 0, 0, 30, 44));

    // Drawing lays the table out first: it fills the rows in view.
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 132));
    // The local keeps the data source alive while the table is drawn.
    auto rows = std::make_shared<OneRow>();
    table->setDataSource(rows);
    image = ViewRenderer::renderViewToImage(table, 1);
    // The height of 132 holds three rows of 44: the empty first one ends at 44 and the one with
    // text at 88.
    EXPECT_FALSE(hasInk(*image, 0, 0, 320, 44));
    EXPECT_TRUE(hasInk(*image, 0, 44, 320, 88));
}

namespace {
// Whether any pixel in the rectangle is close to the colour (r, g, b).
bool hasColour(const UIImage& image, int x0, int y0, int x1, int y1, int r, int g, int b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            RGBA8 p = image.pixelAt(x, y);
            // Asks for nearly opaque pixels within 40 of the colour in each channel, so white
            // ground and strongly blended glyph edges do not count.
            if (p.a > 200 && std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40) return true;
        }
    return false;
}
}  // namespace

TEST_F(ControlRenderingTest, AttributedLabelsDrawEachRunInItsOwnColourAndFont) {
    auto label = whiteLabel("");
    // Left aligned, so the runs begin at the left edge and a fixed column can divide them.
    label->setTextAlignment(NSTextAlignment::Left);
    auto text = std::make_shared<NSMutableAttributedString>(
        "RED blue", NSAttributes{{NSForegroundColorAttributeName, UIColor::colorWithRed(1, 0, 0, 1)}});
    // Counting from 0, the range starts at 4 and is 4 long, which is "blue". The new colour takes
    // the place of the red the whole string was made with.
    text->addAttribute(NSForegroundColorAttributeName, UIColor::colorWithRed(0, 0, 1, 1), NSRange{4, 4});
    label->setAttributedText(text);
    auto image = ViewRenderer::renderViewToImage(label, 1);
    const int split = 40;  // "RED " ends before it in 17 points
    EXPECT_TRUE(hasColour(*image, 0, 0, split, 40, 255, 0, 0));
    EXPECT_FALSE(hasColour(*image, 0, 0, split, 40, 0, 0, 255));
    EXPECT_TRUE(hasColour(*image, split, 0, 200, 40, 0, 0, 255)) << "the second run keeps its colour";
    // The extra 10 columns keep the border between the runs out of the search.
    EXPECT_FALSE(hasColour(*image, split + 10, 0, 200, 40, 255, 0, 0));

    // A run's larger font makes its glyphs taller than the rest.
    auto sized = std::make_shared<NSMutableAttributedString>("aaaa XXXX");
    // Covers the four capitals at 5 to 8; the small letters before them keep the label's size.
    sized->addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(34), NSRange{5, 4});
    label->setFrame(CGRectMake(0, 0, 300, 60));
    label->setAttributedText(sized);
    image = ViewRenderer::renderViewToImage(label, 1);
    auto inkHeight = [&image](int x0, int x1) {
        // Starts with the top below the bottom, so columns without ink give -60 and can't pass for
        // tall glyphs.
        int top = 60, bottom = 0;
        for (int y = 0; y < 60; ++y)
            if (hasInk(*image, x0, y, x1, y + 1)) top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom - top;
    };
    // Twice the font size, and capitals against small letters, make the real ratio larger than
    // 1.5, which leaves room for rounding to whole rows.
    EXPECT_GT(inkHeight(70, 300), 1.5 * inkHeight(0, 40));
}

TEST_F(ControlRenderingTest, ADisabledButtonFadesItsImageUnlessItHasADisabledOne) {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 40, 40));
    button->setImage(solid(20, 20, 0xFF000000), UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    // Draws again at each call, so it shows the button's state at that moment. The middle of the
    // 40 point button lies inside the centred 20 point image.
    auto middle = [&button] { return ViewRenderer::renderViewToImage(button, 1)->pixelAt(20, 20); };
    EXPECT_EQ(middle(), (RGBA8{0, 0, 0, 255}));
    button->setEnabled(false);
    const RGBA8 faded = middle();
    // Black that is faded over white turns grey: more than 150 of 255 means that less than about
    // 41 percent of the black is left.
    EXPECT_GT(faded.r, 150) << "a disabled arrow is seen to be disabled";
    button->setImage(solid(20, 20, 0xFFFF0000), UIControlStateDisabled);
    EXPECT_EQ(middle(), (RGBA8{255, 0, 0, 255})) << "its own disabled image is drawn as it is";
}

// The clear button shows by the field's mode and only over some text; the text keeps out of its room.
TEST_F(ControlRenderingTest, AFieldDrawsItsClearButtonWhereItsModeAsksAndTheTextKeepsClear) {
    auto window = UIWindow::create(CGRectMake(0, 0, 300, 100));
    // The editing cases make the field first responder, so it is put into a key window first.
    window->makeKeyAndVisible();
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 200, 40));
    field->setBackgroundColor(UIColor::whiteColor());
    field->setTextAlignment(NSTextAlignment::Right);
    field->setTintColor(UIColor::whiteColor());  // no caret in the way
    window->addSubview(field);
    // A patch of the disc's flat grey, which the text's soft edges never make.
    auto discIn = [](const UIImage& image, int x0, int x1) {
        int grey = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = x0; x < x1; ++x) {
                RGBA8 p = image.pixelAt(x, y);
                // Near 184 with equal channels is the flat grey of the disc. The count must pass
                // 60 of the 560 pixels searched, so a few stray ones can't be taken for the
                // button.
                if (std::abs(p.r - 184) <= 2 && p.r == p.g && p.g == p.b) ++grey;
            }
        return grey > 60;
    };
    struct Case {
        const char* name;
        UITextFieldViewMode mode;
        bool editing;
        std::string text;
        bool shows;
    };
    const Case cases[] = {
        {"while editing, editing", UITextFieldViewModeWhileEditing, true, "88888888888888888888888888", true},
        {"while editing, not editing", UITextFieldViewModeWhileEditing, false, "88888888888888888888888888", false},
        {"always, but empty", UITextFieldViewModeAlways, true, "", false},
        {"never", UITextFieldViewModeNever, true, "88888888888888888888888888", false},
    };
    // The cases share one field, so each sets the mode, the text and the focus again and owes
    // nothing to the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setClearButtonMode(c.mode);
        field->setText(c.text);
        if (c.editing) {
            ASSERT_TRUE(field->becomeFirstResponder());
        } else {
            field->resignFirstResponder();
        }
        auto image = ViewRenderer::renderViewToImage(field, 1);
        EXPECT_EQ(discIn(*image, 172, 200), c.shows);
        if (c.shows) {
            // Right aligned text would run into columns 172 to 199 if it did not give way to the
            // button.
            EXPECT_FALSE(hasInk(*image, 172, 0, 200, 40)) << "the text stops before the button";
        } else if (!c.text.empty()) {
            // Without the button its room goes back to the text. The empty case has no ink to look
            // for and checks only that no disc shows.
            EXPECT_TRUE(hasInk(*image, 180, 0, 200, 40)) << "the text runs to the edge";
        }
    }
}

// The field shows the platform's magnifier at its left, clear of the rounded
// edge, and the text begins after it.
TEST_F(ControlRenderingTest, ASearchBarsFieldShowsTheMagnifierAndTheTextAfterIt) {
    auto window = UIWindow::create(CGRectMake(0, 0, 300, 100));
    window->makeKeyAndVisible();
    auto bar = UISearchBar::create(CGRectMake(0, 0, 300, UISearchBar::kHeight));
    window->addSubview(bar);
    bar->setText("WWW");
    const CGRect field = bar->searchTextField()->frame();
    auto image = ViewRenderer::renderViewToImage(bar, 1);
    // The field's frame is taken as lying in the bar's own coordinates, and the bar is what gets
    // drawn, so the values serve as pixel positions.
    const int left = static_cast<int>(field.origin.x), top = static_cast<int>(field.origin.y);
    const int bottom = static_cast<int>(CGRectGetMaxY(field));
    // The glyph is a mid grey, darker than the field's light fill and lighter than the text.
    auto glyphPixels = [&](int x0, int x1) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x) {
                RGBA8 p = image->pixelAt(x, y);
                // Equal channels keep out tinted pixels, and the range keeps out both the light
                // fill and the black of the text.
                if (p.r > 100 && p.r < 190 && p.r == p.g && p.g == p.b) ++count;
            }
        return count;
    };
    // Counted from the field's left, columns 0 to 4 are the rounded edge, 5 to 25 hold the
    // magnifier, and the text begins from 26.
    EXPECT_EQ(glyphPixels(left, left + 5), 0) << "nothing on the rounded edge";
    EXPECT_GT(glyphPixels(left + 5, left + 26), 20) << "the magnifier is drawn at the field's left";
    EXPECT_FALSE(hasInk(*image, left, top, left + 26, bottom)) << "no text over the magnifier";
    EXPECT_TRUE(hasInk(*image, left + 26, top, left + 80, bottom)) << "the text starts just after it";
}

// The (i) of an info button is the platform's to draw, in the button's tint.
// A text view's content is as high as the lines it draws: a line that only
// just fits the view's width is wrapped by the padding at its sides, and the
// content size counts the line it wraps onto.
TEST_F(ControlRenderingTest, ATextViewsContentHoldsEveryLineItDraws) {
    const CGFloat width = 200;
    auto font = UIFont::systemFontOfSize(17);
    // Whole words bring the line to within about 40 points of the width. Then a last word grows by
    // the narrow letter l until the line is just wider than the room between the paddings.
    std::string text = "word";
    while (TextMeasuring::sizeOfText(text + " word", font).width < width - 40) text += " word";
    text += " l";
    while (TextMeasuring::sizeOfText(text, font).width < width - 2 * UITextView::kLineFragmentPadding + 1) text += "l";
    // The loop made the line at least one point wider than the view less its two paddings; this
    // makes sure that it is still narrower than the view. Between these limits it wraps only if
    // the padding is counted.
    ASSERT_LT(TextMeasuring::sizeOfText(text, font).width, width) << "a line the padding alone wraps";
    auto view = std::make_shared<UITextView>(CGRectMake(0, 0, width, 200));
    view->setBackgroundColor(UIColor::whiteColor());
    view->setFont(font);
    view->setText(text);
    // Read before the drawing, so it is the height the view works out from its text alone.
    const CGFloat content = view->contentSize().height;
    auto image = ViewRenderer::renderViewToImage(view, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(hasInk(*image, 0, 0, static_cast<int>(width), static_cast<int>(content)));
    // The view is much higher than two lines, so a line drawn below the reported content would
    // still be inside the picture and be found.
    EXPECT_FALSE(hasInk(*image, 0, static_cast<int>(content), static_cast<int>(width), 200))
        << "nothing drawn under the content of " << content << " points";
}

TEST_F(ControlRenderingTest, AnInfoButtonDrawsItsGlyphInItsTint) {
    // Counts the red pixels of a button of the given type. Frame, ground and tint are the same for
    // both types, so a difference comes from what the type itself draws.
    auto tinted = [](UIButtonType type) {
        auto button = UIButton::buttonWithType(type);
        button->setFrame(CGRectMake(0, 0, 30, 30));
        button->setBackgroundColor(UIColor::whiteColor());
        button->setTintColor(UIColor::colorWithRed(1, 0, 0, 1));
        auto image = ViewRenderer::renderViewToImage(button, 1);
        int red = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                RGBA8 p = image->pixelAt(x, y);
                // White has full green and blue and fails the check, so only pixels close to the
                // pure tint are counted.
                if (p.r > 200 && p.g < 80 && p.b < 80) ++red;
            }
        return red;
    };
    EXPECT_GT(tinted(UIButtonTypeInfoLight), 30);
    // A custom button has no glyph of its own, so its tint colours nothing. This shows that the
    // red counted above is the glyph.
    EXPECT_EQ(tinted(UIButtonTypeCustom), 0);
}
