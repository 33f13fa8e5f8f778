/*
 * Checks the drawing context and the renderer that makes images from it by running short drawing
 * closures and reading pixels back. Drawings start on a clear image of known size and scale, so
 * the pixel to look at follows from the point times the scale. Samples are mostly taken where edge
 * smoothing does not reach, which allows exact comparison of colours. Text has no such fixed
 * pixels, so it is judged by the first column and the last row that hold ink.
 */
#include <gtest/gtest.h>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIColor.h"

namespace {

const RGBA8 kRed{255, 0, 0, 255};
const RGBA8 kGreen{0, 255, 0, 255};
const RGBA8 kBlue{0, 0, 255, 255};
const RGBA8 kWhite{255, 255, 255, 255};
// What a pixel reads when nothing was drawn on it: no alpha and no colour.
const RGBA8 kClear{0, 0, 0, 0};

std::shared_ptr<UIImage> render(CGSize size, CGFloat scale, const std::function<void(CGContext&)>& draw) {
    auto image = UIGraphicsImageRenderer(size, scale).imageWithActions(draw);
    // Notes a missing image without ending the test, as the helper has to return a value.
    EXPECT_NE(image, nullptr);
    return image;
}

// 2 x 2: red, green on top; blue, white below.
std::shared_ptr<UIImage> quadrants(UIImageOrientation orientation = UIImageOrientation::Up) {
    // The top row comes first, left to right, with alpha in the highest byte: 0xFF00FF00 is opaque
    // green. The orientation is handed on beside the pixels, which stay in this order.
    std::vector<std::uint32_t> argb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    return UIImage::imageWithPixels(2, 2, 1, argb, orientation);
}

// A pixel of quadrant q (0 or 1) of a 2 x 2 image drawn 20 x 20, away from
// where smoothing blends neighbouring quadrants.
int at(int q) { return q == 0 ? 2 : 17; }

// Leftmost column holding ink (alpha above half), or -1.
int firstInkColumn(const UIImage& image) {
    // Goes column by column, so the first hit is the leftmost. Faint smoothing at a glyph's edge
    // does not count.
    for (int x = 0; x < image.pixelWidth(); ++x) {
        for (int y = 0; y < image.pixelHeight(); ++y) {
            if (image.pixelAt(x, y).a > 128) return x;
        }
    }
    return -1;
}

// Lowest row holding any ink, or -1.
int lastInkRow(const UIImage& image) {
    // Goes from the bottom up, so the first hit is the lowest row. Even faint ink counts here,
    // since nothing at all may be drawn below a cut.
    for (int y = image.pixelHeight() - 1; y >= 0; --y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (image.pixelAt(x, y).a > 0) return y;
        }
    }
    return -1;
}

}  // namespace

TEST(UIGraphicsImageRenderer, MakesAnImageOfTheSizeAtTheScale) {
    auto image = render({100, 50}, 2, [](CGContext&) {});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 200);
    EXPECT_EQ(image->pixelHeight(), 100);
    EXPECT_EQ(image->size(), (CGSize{100, 50}));
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->pixelAt(10, 10), kClear);
    // No width, no scale, or far too many pixels (1e6 * 1e6 = 1e12) give null and not an empty
    // image.
    EXPECT_EQ(UIGraphicsImageRenderer({0, 10}, 1).imageWithActions({}), nullptr);
    EXPECT_EQ(UIGraphicsImageRenderer({10, 10}, 0).imageWithActions({}), nullptr);
    EXPECT_EQ(UIGraphicsImageRenderer({1e6, 1e6}, 1).imageWithActions({}), nullptr);
}

TEST(CGContext, RoundedRectIsFilledInsideAndLeavesTheCornersClear) {
    // At scale 2 the image has 200 x 120 pixels and the radius of 20 points becomes 40 pixels.
    auto image = render({100, 60}, 2, [](CGContext& c) {
        c.setFillColor(UIColor::colorWithRed(1, 0, 0, 1));
        c.fillRoundedRect(CGRectMake(0, 0, 100, 60), 20);
    });
    EXPECT_EQ(image->pixelAt(100, 60), kRed);    // middle
    EXPECT_EQ(image->pixelAt(100, 1), kRed);     // top edge, between the corners
    EXPECT_EQ(image->pixelAt(1, 1), kClear);     // corners
    EXPECT_EQ(image->pixelAt(198, 118), kClear);
    // The corner's circle has its centre at (40, 40). This pixel is about 50 away from it, beyond
    // the radius of 40, so it stays clear.
    EXPECT_EQ(image->pixelAt(4, 4), kClear);
}

TEST(CGContext, StrokesLinesInWidthAndColour) {
    auto image = render({20, 20}, 1, [](CGContext& c) {
        c.setStrokeColor(UIColor::colorWithRed(0, 0, 1, 1));
        c.setLineWidth(4);
        // Half the width lies on either side of y 10, from 8 to 12. Both edges fall between
        // pixels, so rows 7 and 12 get no part of the colour.
        c.strokeLine({0, 10}, {20, 10});  // covers rows 8 to 11
    });
    for (int y : {8, 9, 10, 11}) EXPECT_EQ(image->pixelAt(5, y), kBlue) << y;
    EXPECT_EQ(image->pixelAt(5, 7), kClear);
    EXPECT_EQ(image->pixelAt(5, 12), kClear);
}

TEST(CGContext, RestoreBringsBackColourTransformAndClip) {
    auto image = render({20, 10}, 1, [](CGContext& c) {
        c.setFillColor(UIColor::colorWithRed(1, 0, 0, 1));
        c.saveGState();
        c.setFillColor(UIColor::colorWithRed(0, 1, 0, 1));
        c.translateCTM(10, 0);
        // The clip comes after the move and is read in the moved coordinates, so 0 to 5 means 10
        // to 15. Set before the move, it would leave nothing of the green.
        c.clipToRect(CGRectMake(0, 0, 5, 10));
        c.fillRect(CGRectMake(0, 0, 10, 10));  // green, only x 10...15
        c.restoreGState();
        c.restoreGState();  // unbalanced: ignored
        c.fillRect(CGRectMake(0, 0, 5, 10));  // red, back at the origin
    });
    EXPECT_EQ(image->pixelAt(2, 5), kRed);
    EXPECT_EQ(image->pixelAt(12, 5), kGreen);
    EXPECT_EQ(image->pixelAt(17, 5), kClear);
    EXPECT_EQ(image->pixelAt(7, 5), kClear);
}

TEST(CGContext, TransparencyLayerAppliesAlphaOnceToOverlappingShapes) {
    auto image = render({30, 10}, 1, [](CGContext& c) {
        // The alpha is set before the layer begins, so it applies once to the finished layer,
        // giving about 128. Drawn singly at half alpha, the two shapes would reach about 191 where
        // they overlap.
        c.setAlpha(0.5);
        c.beginTransparencyLayer();
        c.setFillColor(UIColor::colorWithRed(0, 0, 1, 1));
        c.fillRect(CGRectMake(0, 0, 20, 10));
        c.fillRect(CGRectMake(10, 0, 20, 10));
        c.endTransparencyLayer();
    });
    EXPECT_NEAR(image->pixelAt(5, 5).a, 128, 1);
    EXPECT_EQ(image->pixelAt(15, 5).a, image->pixelAt(5, 5).a);  // the overlap is not darker
}

TEST(CGContext, CellPathWithArcsFillsAndStrokes) {
    // A rounded top, as a grouped table cell's background draws itself.
    auto image = render({40, 40}, 1, [](CGContext& c) {
        c.setFillColor(UIColor::colorWithRed(1, 0, 0, 1));
        c.setStrokeColor(UIColor::colorWithRed(0, 0, 1, 1));
        c.setLineWidth(2);
        c.beginPath();
        c.moveToPoint(0, 40);
        // Rounds the corner at (0, 0): the arc leaves the left edge at (0, 10) and meets the top
        // at (10, 0). The call also draws the straight line up from (0, 40).
        c.addArcToPoint(0, 0, 20, 0, 10);
        c.addArcToPoint(40, 0, 40, 40, 10);
        c.addLineToPoint(40, 40);
        c.closePath();
        c.fillAndStrokePath();
    });
    EXPECT_EQ(image->pixelAt(20, 20), kRed);
    // The line is 2 wide and centred on the path, so one half covers row 0 and the other falls
    // outside the image.
    EXPECT_EQ(image->pixelAt(20, 0), kBlue);  // top edge stroked
    EXPECT_EQ(image->pixelAt(0, 0), kClear);  // rounded away
    EXPECT_EQ(image->pixelAt(39, 0), kClear);
}

TEST(CGContext, DrawImageInRectTurnsTheImageUpright) {
    using O = UIImageOrientation;
    // The positions count quadrants, 0 or 1, and at() turns them into pixels. Red and green are
    // enough to tell the orientations apart, as no two cases agree in both. Right, for one, is a
    // quarter turn clockwise: red goes to the top right and green below it.
    struct Case {
        O orientation;
        int redX, redY, greenX, greenY;
    };
    // Where the stored top-left (red) and top-right (green) pixels appear.
    for (const Case& k : {Case{O::Up, 0, 0, 1, 0}, Case{O::Down, 1, 1, 0, 1}, Case{O::Left, 0, 1, 0, 0},
                          Case{O::Right, 1, 0, 1, 1}, Case{O::UpMirrored, 1, 0, 0, 0},
                          Case{O::DownMirrored, 0, 1, 1, 1}, Case{O::LeftMirrored, 0, 0, 0, 1},
                          Case{O::RightMirrored, 1, 1, 1, 0}}) {
        auto source = quadrants(k.orientation);
        auto image = render({20, 20}, 1, [&](CGContext& c) { c.drawImageInRect(*source, CGRectMake(0, 0, 20, 20)); });
        // A scoped enum has no printed form of its own, so a failure names the case by number.
        int o = static_cast<int>(k.orientation);
        EXPECT_EQ(image->pixelAt(at(k.redX), at(k.redY)), kRed) << o;
        EXPECT_EQ(image->pixelAt(at(k.greenX), at(k.greenY)), kGreen) << o;
    }
}

TEST(CGContext, DrawImageIsUprightOnlyInAFlippedContext) {
    auto source = quadrants();
    auto plain = render({20, 20}, 1, [&](CGContext& c) { c.drawImage(CGRectMake(0, 0, 20, 20), *source); });
    EXPECT_EQ(plain->pixelAt(3, 3), kBlue);  // bottom row shows at the top
    EXPECT_EQ(plain->pixelAt(15, 15), kGreen);
    auto flipped = render({20, 20}, 1, [&](CGContext& c) {
        // The shift is made in the flipped coordinates, so y ends up at 20 - y: 0 goes to the
        // bottom edge and 20 to the top. This second flip cancels the one drawImage makes.
        c.scaleCTM(1, -1);
        c.translateCTM(0, -20);
        c.drawImage(CGRectMake(0, 0, 20, 20), *source);
    });
    EXPECT_EQ(flipped->pixelAt(3, 3), kRed);
    EXPECT_EQ(flipped->pixelAt(15, 15), kWhite);
}

TEST(CGContext, DrawsTextAlignedAndCutToTheRectangle) {
    TextStyle style;
    style.font = UIFont::fontWithName("Verdana-Bold", 14);
    style.color = UIColor::blackColor();
    auto left = render({200, 20}, 1, [&](CGContext& c) { c.drawTextInRect("Date:", CGRectMake(0, 0, 200, 20), style); });
    style.alignment = NSTextAlignment::Right;
    auto right = render({200, 20}, 1, [&](CGContext& c) { c.drawTextInRect("Date:", CGRectMake(0, 0, 200, 20), style); });
    int leftInk = firstInkColumn(*left), rightInk = firstInkColumn(*right);
    // Without ink the column is -1, which would pass the check below, so an empty picture has to
    // end the test here.
    ASSERT_GE(leftInk, 0);
    EXPECT_LT(leftInk, 5);
    EXPECT_GT(rightInk, 150);

    // Three lines of text in a rectangle one line high: only the first is drawn.
    style.alignment = NSTextAlignment::Left;
    auto cut = render({100, 80}, 1, [&](CGContext& c) {
        c.drawTextInRect("Submitted by:\nApproved:\nDate:", CGRectMake(0, 0, 100, 20), style);
    });
    auto whole = render({100, 80}, 1, [&](CGContext& c) {
        c.drawTextInRect("Submitted by:\nApproved:\nDate:", CGRectMake(0, 0, 100, 80), style);
    });
    EXPECT_LT(lastInkRow(*cut), 20);
    // With room enough the text goes on below row 40, so it was the rectangle that ended the first
    // picture.
    EXPECT_GT(lastInkRow(*whole), 40);
}
