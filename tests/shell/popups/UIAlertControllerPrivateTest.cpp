/*
 * Checks that an alert can be shown without a presenting screen, in a window of its own that
 * exists as long as the alert is up. The window must lie one level above the frontmost one, take
 * the key status and copy the main window's tint. Once the alert is dismissed, by a tapped action
 * or by code, the window has to be released and key status handed back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "tests/shell/popups/PopupFixture.h"

namespace {

using UIAlertControllerPrivateTest = PopupTest;

// Notes how it came on screen.
struct RecordingAlert : UIAlertController {
    RecordingAlert() : UIAlertController("Restore", "Done", UIAlertControllerStyleAlert) {}
    void viewDidAppear(bool animated) override {
        UIAlertController::viewDidAppear(animated);
        appearedAnimated = animated;
    }
    // Stays empty until the alert appears, so an alert that was not shown matches neither true nor
    // false.
    std::optional<bool> appearedAnimated;
};

TEST_F(UIAlertControllerPrivateTest, AlertLiesAboveTheLastWindowAndLeavesWithIt) {
    window_->setTintColor(UIColor::colorWithRed(1, 0, 0, 1));
    for (bool animated : {true, false}) {
        auto banner = UIWindow::create(CGRectMake(0, 0, 390, 60));
        // Raises the window to beat above the normal level, so the alert's level must follow the
        // highest window and not a fixed number.
        banner->setWindowLevel(UIWindowLevelStatusBar);
        banner->setHidden(false);

        int handled = 0;
        auto alert = std::make_shared<RecordingAlert>();
        alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyleDefault,
                                                        [&](const std::shared_ptr<UIAlertAction>&) { ++handled; }));
        UIAlertControllerPrivate::show(alert, animated);

        // Held weakly, so the check after dismissal can tell whether the window was really
        // destroyed.
        std::weak_ptr<UIWindow> own = alert->alertWindow();
        auto window = own.lock();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowLevel(), UIWindowLevelStatusBar + 1);
        EXPECT_EQ(window->frame(), UIScreen::mainScreen().bounds());
        EXPECT_TRUE(window->isKeyWindow());
        EXPECT_FALSE(window->isHidden());
        EXPECT_TRUE(window->tintColor()->isEqual(window_->tintColor()));
        EXPECT_EQ(UIApplication::sharedApplication().windowsFrontToBack().front(), window);
        EXPECT_EQ(alert->presentingViewController(), window->rootViewController());
        advance(1);
        EXPECT_EQ(alert->appearedAnimated, animated);
        // Without this the test's own strong pointer would keep the window alive and the expiry
        // check below would fail.
        window.reset();

        ASSERT_TRUE(UITouchDriver::tapAlertAction(alert, "OK"));
        advance(1);
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(alert->alertWindow(), nullptr);
        EXPECT_TRUE(own.expired());
        EXPECT_EQ(UIApplication::sharedApplication().keyWindow(), banner);  // the frontmost one left
    }
}

TEST_F(UIAlertControllerPrivateTest, PlainShowIsAnimated) {
    auto alert = std::make_shared<RecordingAlert>();
    UIAlertControllerPrivate::show(alert);
    ASSERT_NE(alert->alertWindow(), nullptr);
    // No banner is up here, so the alert sits one above the normal level.
    EXPECT_EQ(alert->alertWindow()->windowLevel(), UIWindowLevelNormal + 1);
    advance(1);
    EXPECT_EQ(alert->appearedAnimated, true);
    // Dismissing by code, with no action tapped, must release the window as well.
    alert->dismissViewControllerAnimated(false, nullptr);
    advance(1);
    EXPECT_EQ(alert->alertWindow(), nullptr);
    UIAlertControllerPrivate::show(nullptr);  // nothing to show
}

}  // namespace
