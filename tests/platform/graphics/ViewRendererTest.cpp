/*
 * Small view trees are rendered to bitmaps and judged by single pixels, each picked where one
 * property alone decides the colour. Most tests render a root view straight to an image at scale
 * 1, where points and pixels coincide. The window test instead goes through a PNG file at screen
 * scale 2, so its pixel positions are twice the points. Null or clear results stand for nothing
 * drawn, and the fixture restores the shared screen after each test.
 */
#include <gtest/gtest.h>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

const RGBA8 kWhite{255, 255, 255, 255};
const RGBA8 kRed{255, 0, 0, 255};
const RGBA8 kBlue{0, 0, 255, 255};
// Transparent black, which is what a pixel reads as when nothing was drawn there.
const RGBA8 kClear{0, 0, 0, 0};

std::shared_ptr<UIView> viewWith(CGRect frame, std::shared_ptr<UIColor> color) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(std::move(color));
    return view;
}

// A view that marks its bounds' top-left 10 x 10 points in blue.
class MarkerView : public UIView {
public:
    using UIView::UIView;
    void drawRect(CGContext& context) override {
        ++draws;
        context.setFillColor(UIColor::colorWithRed(0, 0, 1, 1));
        context.fillRect(CGRectMake(bounds().origin.x, bounds().origin.y, 10, 10));
    }
    // Counts the calls of drawRect(), so a test can tell that one render draws the view once.
    int draws = 0;
};

class ViewRendererTest : public DrivloTest {
protected:
    // The main screen is shared by the tests of a process, so a scale of 2 set in one would
    // otherwise reach the next.
    void TearDown() override {
        UIScreen::mainScreen().reset();
        DrivloTest::TearDown();
    }
};

}  // namespace

TEST_F(ViewRendererTest, WindowWithDimmedBackdropAndCentredPanel) {
    UIScreen::mainScreen().setScale(2);
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());  // 390 x 844
    window->makeKeyAndVisible();
    window->addSubview(viewWith(window->bounds(), UIColor::colorWithWhite(0, 0.5)));
    auto panel = viewWith(CGRectMake(95, 372, 200, 100), UIColor::whiteColor());
    panel->layer()->setCornerRadius(12);
    window->addSubview(panel);

    auto path = home() / "window.png";
    // The result is an optional error: nullopt means the file was written, a value means it was
    // not.
    ASSERT_EQ(ViewRenderer::renderWindowToPNG(window, path.string()), std::nullopt);
    auto image = UIImage::imageWithContentsOfFile(path.string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 780);
    EXPECT_EQ(image->pixelHeight(), 1688);
    RGBA8 corner = image->pixelAt(0, 0);
    EXPECT_EQ(corner.r, 0);
    // A white value of 0 with alpha 0.5 over nothing leaves black at 0.5 * 255, about 128.
    EXPECT_NEAR(corner.a, 128, 1);
    // Pixel (390, 844) is point (195, 422), the centre of the panel: 95 + 200 / 2 and 372 + 100 /
    // 2.
    EXPECT_EQ(image->pixelAt(390, 844), kWhite);
    // The panel's rounded corner shows the backdrop.
    EXPECT_NEAR(image->pixelAt(2 * 95 + 1, 2 * 372 + 1).a, 128, 1);

    // Both a folder that does not exist and a null window must come back as an error value.
    EXPECT_NE(ViewRenderer::renderWindowToPNG(window, (home() / "no-folder" / "w.png").string()), std::nullopt);
    EXPECT_NE(ViewRenderer::renderWindowToPNG(nullptr, path.string()), std::nullopt);
}

TEST_F(ViewRendererTest, HiddenAlphaAndTransformAreHonoured) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto hidden = viewWith(CGRectMake(0, 0, 50, 50), UIColor::colorWithRed(1, 0, 0, 1));
    hidden->setHidden(true);
    // Covers the pixel checked at (5, 5), so that a clear result there shows that a hidden view
    // takes its subviews with it.
    hidden->addSubview(viewWith(CGRectMake(0, 0, 10, 10), UIColor::whiteColor()));
    root->addSubview(hidden);
    auto faded = viewWith(CGRectMake(50, 0, 50, 50), UIColor::colorWithRed(0, 0, 1, 1));
    faded->setAlpha(0.5);
    faded->addSubview(viewWith(CGRectMake(0, 0, 50, 50), UIColor::colorWithRed(0, 0, 1, 1)));  // fades as one
    root->addSubview(faded);
    auto grown = viewWith(CGRectMake(40, 65, 20, 20), UIColor::colorWithRed(1, 0, 0, 1));
    grown->setTransform(CGAffineTransformMakeScale(2, 1));  // about its centre: x 30...70
    root->addSubview(grown);

    auto image = ViewRenderer::renderViewToImage(root, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (CGSize{100, 100}));
    EXPECT_EQ(image->pixelAt(5, 5), kClear);
    // Parent and child are the same blue and fade together to 128. Fading each by itself would
    // stack two halves to 0.75, about 191.
    EXPECT_NEAR(image->pixelAt(75, 25).a, 128, 1);
    EXPECT_EQ(image->pixelAt(75, 25).b, 255);
    // The view spans x 40...60 before the transform, so 32 and 68 are red only if it grew to both
    // sides; 28 lies just beyond the new edge at 30.
    EXPECT_EQ(image->pixelAt(32, 75), kRed);
    EXPECT_EQ(image->pixelAt(68, 75), kRed);
    EXPECT_EQ(image->pixelAt(28, 75), kClear);
}

TEST_F(ViewRendererTest, ClipsBordersAndDrawRect) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto clipper = viewWith(CGRectMake(0, 0, 50, 50), UIColor::whiteColor());
    clipper->setClipsToBounds(true);
    // Spans x 40...80 while the clipper ends at 50: pixel 45 must be red and pixel 55 clear.
    clipper->addSubview(viewWith(CGRectMake(40, 0, 40, 10), UIColor::colorWithRed(1, 0, 0, 1)));  // half outside
    root->addSubview(clipper);
    auto bordered = viewWith(CGRectMake(50, 50, 50, 50), UIColor::whiteColor());
    bordered->layer()->setBorderWidth(4);
    bordered->layer()->setBorderColor(UIColor::colorWithRed(1, 0, 0, 1));
    root->addSubview(bordered);
    auto marker = std::make_shared<MarkerView>(CGRectMake(0, 60, 40, 40));
    // Moving the bounds' origin to (5, 5) shifts the content, not the view. The blue square at (5,
    // 5) in the view's own coordinates therefore lands at (0, 60) in the root and ends before (10,
    // 70).
    marker->setBounds(CGRectMake(5, 5, 40, 40));  // content scrolled by 5 points
    root->addSubview(marker);

    auto image = ViewRenderer::renderViewToImage(root, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelAt(45, 5), kRed);
    EXPECT_EQ(image->pixelAt(55, 5), kClear);     // clipped
    EXPECT_EQ(image->pixelAt(51, 75), kRed);      // border, inside the box
    EXPECT_EQ(image->pixelAt(75, 75), kWhite);
    EXPECT_EQ(marker->draws, 1);
    // Rendering has to clear the flag that asks for drawing.
    EXPECT_FALSE(marker->needsDisplay());
    EXPECT_EQ(image->pixelAt(2, 62), kBlue);      // drawRect drew at the bounds' origin
    EXPECT_EQ(image->pixelAt(12, 72), kClear);
}

TEST_F(ViewRendererTest, ShadowDarkensBelowTheView) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto card = viewWith(CGRectMake(20, 20, 60, 40), UIColor::whiteColor());
    card->layer()->setShadowOpacity(0.5);
    card->layer()->setShadowOffset({0, 6});
    card->layer()->setShadowRadius(2);
    root->addSubview(card);
    auto image = ViewRenderer::renderViewToImage(root, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelAt(50, 40), kWhite);
    // The card ends at y 60 and its shadow, moved by 6, at about 66, so row 63 shows shadow alone.
    // Rows 12 and 90 lie well beyond the blur of radius 2.
    EXPECT_GT(image->pixelAt(50, 63).a, 40);   // under the card's bottom edge
    EXPECT_EQ(image->pixelAt(50, 63).r, 0);
    EXPECT_EQ(image->pixelAt(50, 12), kClear);  // the shadow falls downwards
    EXPECT_EQ(image->pixelAt(50, 90), kClear);

    card->setClipsToBounds(true);  // clipping layers cast no shadow
    auto clipped = ViewRenderer::renderViewToImage(root, 1);
    EXPECT_EQ(clipped->pixelAt(50, 63), kClear);
}

namespace {
TEST_F(ViewRendererTest, ASwitchShowsItsStateByTrackColourAndThumbSide) {
    // The zero frame leaves the size to the control, which must be wide enough for the samples at
    // x 10 and 41.
    auto control = std::make_shared<UISwitch>(CGRectZero);
    control->setOnTintColor(UIColor::colorWithRed(0, 0, 1, 1));
    for (bool on : {false, true}) {
        control->setOn(on);
        auto image = ViewRenderer::renderViewToImage(control, 1);
        ASSERT_NE(image, nullptr);
        // The thumb sits at the end the state names; the track shows at the other.
        const RGBA8 left = image->pixelAt(10, 15);
        const RGBA8 right = image->pixelAt(41, 15);
        const RGBA8 thumb{255, 255, 255, 255};
        // When off, the thumb is at the left and the right sample shows the grey track; when on,
        // the sides swap and the track takes the tint.
        EXPECT_EQ(on ? right : left, thumb) << on;
        EXPECT_EQ(on ? left : right, on ? (RGBA8{0, 0, 255, 255}) : (RGBA8{225, 225, 225, 255})) << on;
    }
}
}  // namespace
