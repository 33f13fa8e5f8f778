/*
 * Checks the location-services overlay from its creation to its removal: it appears without
 * animation, one button opens the system settings and leaves it up, the other slides it away. Each
 * test starts with the overlay already added to the fixture's window, taps through the touch
 * driver and then moves the run loop's clock by hand. The closing animation can therefore be
 * checked at exact moments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/UIButton.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/popups/EnableLocationServicesView.h"
#include "shell/popups/PopupAnimator.h"
#include "tests/shell/popups/PopupFixture.h"

namespace {

class EnableLocationServicesViewTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Cleared before the overlay is created, so whatever the first test finds recorded would
        // come from creating or adding the overlay.
        UIViewAnimation::clearRecorded();
        overlay_ = EnableLocationServicesView::create(window_->bounds());
        window_->addSubview(overlay_);
    }
    std::shared_ptr<EnableLocationServicesView> overlay_;
};

TEST_F(EnableLocationServicesViewTest, ShowsAtOnceOverADarkBackdrop) {
    EXPECT_TRUE(UIViewAnimation::recorded().empty());
    EXPECT_EQ(overlay_->bgView()->superview(), overlay_);
    EXPECT_EQ(overlay_->bgView()->frame(), window_->bounds());
    EXPECT_TRUE(overlay_->bgView()->backgroundColor()->isEqual(PopupAnimator::darkBackdropColor()));
    EXPECT_EQ(overlay_->bgView()->backgroundColor()->alpha(), 0.7);
}

TEST_F(EnableLocationServicesViewTest, SettingsButtonOpensTheSettingsAndStays) {
    auto button = overlay_->settingsButton();
    EXPECT_EQ(UITouchDriver::tapView(button), button);
    // Two seconds is four times the 0.5 s closing animation, so a close started by this tap would
    // have removed the overlay by now.
    advance(2);
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs(),
              std::vector<std::string>{UIApplicationOpenSettingsURLString});
    EXPECT_EQ(overlay_->superview(), window_);
}

TEST_F(EnableLocationServicesViewTest, CloseButtonSlidesTheOverlayDownAndRemovesIt) {
    const CGRect start = overlay_->frame();
    auto button = overlay_->closeButton();
    EXPECT_EQ(UITouchDriver::tapView(button), button);

    auto closing = lastAnimation();
    EXPECT_EQ(closing->kind(), UIViewAnimation::Kind::Spring);
    EXPECT_EQ(closing->duration(), 0.5);
    EXPECT_EQ(closing->delay(), 0);
    EXPECT_EQ(closing->damping(), 0.8);
    EXPECT_EQ(closing->initialVelocity(), 0.5);
    // The frame holds its end value as soon as the animation starts: the overlay has moved down to
    // y equal to its own height, its size unchanged.
    EXPECT_EQ(overlay_->frame(), CGRectMake(start.origin.x, start.size.height, start.size.width, start.size.height));
    EXPECT_TRUE(overlay_->bgView()->backgroundColor()->isEqual(UIColor::clearColor()));
    EXPECT_TRUE(UIApplication::sharedApplication().openedURLs().empty());

    // Removal waits for the animation's end: at 0.49 s of 0.5 the overlay is still in the window,
    // and the last 0.01 s takes it out.
    advance(0.49);
    EXPECT_EQ(overlay_->superview(), window_);
    advance(0.01);
    EXPECT_EQ(overlay_->superview(), nullptr);
}

}  // namespace
