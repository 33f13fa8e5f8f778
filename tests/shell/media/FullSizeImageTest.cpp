/*
 * Tests the full-screen photo viewer with simulated touches on a 375 by 667 window. The fixture
 * builds the viewer around a small photo; a test opens it from a thumbnail rectangle, then taps,
 * drags or presses buttons and advances the run loop. A view's frame shows its target as soon as
 * an animation starts, whereas hiding the menu and removing the viewer take effect when time has
 * passed. Many checks therefore come in pairs just before and just after a duration ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITouch.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIViewAnimation.h"
#include "platform/ui/UIWindow.h"
#include "shell/media/FullSizeImage.h"
#include "store/AppConstants.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Counts the delete messages, so a test can tell one from none or from a repeated one.
struct DeleteListener : FullSizeImageDelegate {
    void didDeleteBtnTapped() override { ++deletes; }
    int deletes = 0;
};

class FullSizeImageTest : public DrivloTest {
protected:
    // The photo views are created before the viewer joins the window. Opening is left to the
    // tests, since one of them checks the state before it and another the opening animation
    // itself.
    void SetUp() override {
        DrivloTest::SetUp();
        window_ = UIWindow::create(CGRectMake(0, 0, 375, 667));
        window_->makeKeyAndVisible();
        statusBar_ = AppConstants::statusBarHeight();
        viewer_ = std::make_shared<FullSizeImage>(window_->bounds());
        listener_ = std::make_shared<DeleteListener>();
        viewer_->setDelegate(listener_);
        // Twelve equal opaque pixels fill the 4 by 3 image at scale 1; the tests compare the image
        // object, not its colours.
        photo_ = UIImage::imageWithPixels(4, 3, 1, std::vector<std::uint32_t>(12, packPremultiplied(9, 9, 9, 255)));
        viewer_->createImageViewWithImage(photo_, "Fuel");
        window_->addSubview(viewer_);
    }
    // Opened from a thumbnail and settled: the menu is showing.
    void open() {
        // The growing takes 0.5 s and the menu appears after it, so one second leaves the viewer
        // at rest.
        viewer_->showFromPoint(kThumbnail);
        RunLoop::main().advance(1);
    }
    // Not the plain opposite of menuHidden: a menu in the middle of fading satisfies neither, so a
    // test has to wait for the end state it names.
    bool menuShown() const {
        return !viewer_->menuView()->isHidden() && viewer_->menuView()->alpha() == 1 &&
               !viewer_->closeButton()->isHidden() && !viewer_->deleteButton()->isHidden();
    }
    bool menuHidden() const {
        return viewer_->menuView()->isHidden() && viewer_->closeButton()->isHidden() &&
               viewer_->deleteButton()->isHidden() && viewer_->menuView()->alpha() == 0;
    }
    // Has to be called right after the action under test, because a later animation would take the
    // last place. At least one animation must have been recorded.
    std::shared_ptr<UIViewAnimation> lastAnimation() const { return UIViewAnimation::recorded().back(); }

    static constexpr CGRect kThumbnail{{20, 100}, {70, 70}};
    // Close to the middle of the 375-point width and far below the top bar, so a touch here lands
    // on the photo and not on a button.
    const CGPoint kPhotoPoint{187, 400};
    std::shared_ptr<UIWindow> window_;
    CGFloat statusBar_ = 0;
    std::shared_ptr<FullSizeImage> viewer_;
    std::shared_ptr<DeleteListener> listener_;
    std::shared_ptr<UIImage> photo_;
};

TEST_F(FullSizeImageTest, BuildsTheScrollViewPhotoAndHiddenMenu) {
    auto scroll = viewer_->scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(viewer_->imageToBeFramed(), scroll);
    EXPECT_EQ(scroll->frame(), window_->bounds());
    EXPECT_EQ(scroll->minimumZoomScale(), 1);
    EXPECT_EQ(scroll->maximumZoomScale(), 4);
    EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
    EXPECT_TRUE(scroll->alwaysBounceVertical() && scroll->alwaysBounceHorizontal());

    auto image = viewer_->imageView();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->superview(), scroll);
    EXPECT_EQ(image->image(), photo_);
    // The photo starts 70 points down and takes the rest of the window: 667 - 70 = 597, which is
    // also the height of the scroll content.
    EXPECT_EQ(image->frame(), CGRectMake(0, 70, 375, 597));
    EXPECT_EQ(image->contentMode(), UIViewContentModeScaleAspectFit);
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(375, 597));

    EXPECT_EQ(viewer_->topBar()->frame(), CGRectMake(0, 0, 375, statusBar_ + 50));
    // The title is the bar's single subview. The buttons are not among its children, which is why
    // the menu helpers check them one by one.
    ASSERT_EQ(viewer_->topBar()->subviews().size(), 1u);
    auto title = std::dynamic_pointer_cast<UILabel>(viewer_->topBar()->subviews()[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Fuel");
    EXPECT_EQ(title->font()->fontName(), "Avenir-Medium");
    EXPECT_EQ(viewer_->closeButton()->currentTitle(), "Close");
    EXPECT_EQ(viewer_->closeButton()->frame(), CGRectMake(0, statusBar_, 65, 50));
    EXPECT_EQ(viewer_->deleteButton()->currentTitle(), "Delete");
    // Flush with the right edge: 375 - 65 = 310.
    EXPECT_EQ(viewer_->deleteButton()->frame(), CGRectMake(310, statusBar_, 65, 50));
    EXPECT_TRUE(menuHidden());
}

TEST_F(FullSizeImageTest, GrowsFromTheThumbnailThenShowsTheMenu) {
    viewer_->showFromPoint(kThumbnail);
    auto grow = lastAnimation();
    EXPECT_EQ(grow->kind(), UIViewAnimation::Kind::Spring);
    EXPECT_EQ(grow->duration(), 0.5);
    EXPECT_EQ(grow->damping(), 0.8);
    EXPECT_EQ(grow->initialVelocity(), 0.5);
    EXPECT_TRUE(grow->touches(*viewer_->imageView()));
    // The frame already has its final value while the spring is still running.
    EXPECT_EQ(viewer_->imageView()->frame(), window_->bounds());
    EXPECT_TRUE(viewer_->scrollView()->backgroundColor()->isEqual(UIColor::blackColor()));

    // The checks fall at 0.49 s and 0.51 s, either side of the 0.5 s spring, so the menu may not
    // show before the photo has grown.
    RunLoop::main().advance(0.49);
    EXPECT_TRUE(menuHidden());
    RunLoop::main().advance(0.02);
    EXPECT_TRUE(menuShown());
}

TEST_F(FullSizeImageTest, SingleTapsToggleTheMenu) {
    open();
    UITouchDriver::tap(window_, kPhotoPoint);
    // Hiding is checked once the menu has had time to fade. After the second tap the menu counts
    // as shown at once, without a wait.
    RunLoop::main().advance(0.2);
    EXPECT_TRUE(menuHidden());
    UITouchDriver::tap(window_, kPhotoPoint);
    EXPECT_TRUE(menuShown());
}

TEST_F(FullSizeImageTest, DoubleTapZoomsInAndBackWithTheMenuReturningHalfASecondLater) {
    open();
    UITouchDriver::tap(window_, kPhotoPoint, 2);
    // Double-tapping goes straight to the maximum scale of 4, and the next one returns to the
    // minimum of 1.
    EXPECT_EQ(viewer_->scrollView()->zoomScale(), 4);
    RunLoop::main().advance(0.3);
    EXPECT_TRUE(menuHidden());  // zooming hides it

    UITouchDriver::tap(window_, kPhotoPoint, 2);
    EXPECT_EQ(viewer_->scrollView()->zoomScale(), 1);
    // The wait for the menu starts at the zoom back: still hidden at 0.49 s, shown at 0.51 s.
    RunLoop::main().advance(0.49);
    EXPECT_TRUE(menuHidden());
    RunLoop::main().advance(0.02);
    EXPECT_TRUE(menuShown());
}

// The limit is a third of the window height, 667 / 3 = 222.3 points. A drag of 200 leaves the
// viewer open and one of 300 closes it, but only at normal size.
TEST_F(FullSizeImageTest, ALongDownwardDragAtNormalSizeClosesOnce) {
    open();
    ASSERT_TRUE(UITouchDriver::pan(window_, kPhotoPoint, CGPointMake(0, 200)));  // under a third of 667
    RunLoop::main().advance(1);
    EXPECT_EQ(viewer_->superview(), window_);

    UITouchDriver::tap(window_, kPhotoPoint, 2);  // zoomed in, a long drag only moves the photo
    ASSERT_TRUE(UITouchDriver::pan(window_, kPhotoPoint, CGPointMake(0, 300)));
    RunLoop::main().advance(1);
    EXPECT_EQ(viewer_->superview(), window_);

    // Back to scale 1, so the same 300-point drag that was ignored while zoomed in now closes the
    // viewer.
    UITouchDriver::tap(window_, kPhotoPoint, 2);
    ASSERT_TRUE(UITouchDriver::pan(window_, kPhotoPoint, CGPointMake(0, 300)));
    // The flag is still false while the photo shrinks and turns true by the time the viewer is
    // gone, so it marks a finished close.
    EXPECT_FALSE(viewer_->isCloseByDrag());
    auto shrink = lastAnimation();
    EXPECT_EQ(shrink->duration(), 0.3);
    EXPECT_EQ(viewer_->imageView()->frame(), CGRectMake(20, 100, 70, 70));
    RunLoop::main().advance(0.29);
    EXPECT_EQ(viewer_->superview(), window_);
    RunLoop::main().advance(0.02);
    EXPECT_EQ(viewer_->superview(), nullptr);
    EXPECT_TRUE(viewer_->isHidden());
    EXPECT_TRUE(viewer_->isCloseByDrag());
    EXPECT_EQ(listener_->deletes, 0);
}

TEST_F(FullSizeImageTest, DeleteClosesThenTellsTheDelegateAndCloseTellsNobody) {
    open();
    UITouchDriver::tapView(viewer_->deleteButton());
    // The delegate hears of it within the tap, while the viewer is still shrinking; removal from
    // the window comes 0.3 s later.
    EXPECT_EQ(listener_->deletes, 1);
    EXPECT_EQ(viewer_->imageView()->frame(), CGRectMake(20, 100, 70, 70));  // already closing
    RunLoop::main().advance(0.3);
    EXPECT_EQ(viewer_->superview(), nullptr);

    // The first viewer is gone, so a second one is needed. It reports to the same listener, whose
    // count staying at 1 shows that closing sends no delete message.
    auto other = std::make_shared<FullSizeImage>(window_->bounds());
    other->setDelegate(listener_);
    other->createImageViewWithImage(photo_, "Car");
    window_->addSubview(other);
    other->showFromPoint(kThumbnail);
    RunLoop::main().advance(1);
    UITouchDriver::tapView(other->closeButton());
    RunLoop::main().advance(0.3);
    EXPECT_EQ(other->superview(), nullptr);
    EXPECT_EQ(listener_->deletes, 1);
}

TEST_F(FullSizeImageTest, TouchesOnTheButtonsAreNotTapsOnThePhoto) {
    open();
    // The point lies inside the close button, which starts at the status bar's lower edge and
    // measures 65 by 50 points.
    auto onButton = std::make_shared<UITouch>(viewer_->closeButton(), window_, CGPointMake(10, statusBar_ + 10), 1);
    auto onPhoto = std::make_shared<UITouch>(viewer_->imageView(), window_, kPhotoPoint, 1);
    auto recognizer = viewer_->scrollView()->gestureRecognizers().back();
    EXPECT_FALSE(viewer_->shouldReceiveTouch(recognizer, onButton));
    EXPECT_TRUE(viewer_->shouldReceiveTouch(recognizer, onPhoto));
}

TEST_F(FullSizeImageTest, ZoomRectIsTheScrollViewSizeOverTheScaleAroundTheCentre) {
    // The size is 375 / 4 = 93.75 by 667 / 4 = 166.75. Half of it is taken off the centre (100,
    // 200), which puts the origin at (53.125, 116.625).
    EXPECT_EQ(viewer_->zoomRectForScrollView(viewer_->scrollView(), 4, CGPointMake(100, 200)),
              CGRectMake(100 - 93.75 / 2, 200 - 166.75 / 2, 93.75, 166.75));
}

}  // namespace
