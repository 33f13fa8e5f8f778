/*
 * Checks how AppCentral finds the view controller on top. The fixture gives the shared application
 * a delegate whose window has a root controller, and the lookup must walk from that root along the
 * chain of presented controllers to its end. A separate test without that window setup expects
 * null.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "store/AppCentral.h"
#include "tests/support/TestEnvironment.h"

namespace {
class WindowDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

private:
    std::shared_ptr<UIWindow> window_;
};

class CurrentTopViewControllerTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        // Drops the shared AppCentral so that nothing held from an earlier test reaches this one.
        AppCentral::resetInstance();
        auto delegate = std::make_shared<WindowDelegate>();
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        // The window is handed over before the delegate is installed, so the application never
        // sees this delegate without one.
        delegate->setWindow(window_);
        UIApplication::sharedApplication().setDelegate(delegate);
        root_ = std::make_shared<UIViewController>();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIViewController> root_;
};

TEST_F(CurrentTopViewControllerTest, FollowsThePresentedChainFromTheWindowsRoot) {
    EXPECT_EQ(AppCentral::instance().currentTopViewController(), root_);
    auto first = std::make_shared<UIViewController>();
    auto second = std::make_shared<UIViewController>();
    root_->presentViewController(first, false, nullptr);
    // Lets the first presentation finish before `first` presents in turn; the chain is built one
    // link at a time.
    RunLoop::main().runUntilIdle();
    first->presentViewController(second, false, nullptr);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(AppCentral::instance().currentTopViewController(), second);
}

using CurrentTopViewControllerWithoutWindowTest = DrivloTest;

TEST_F(CurrentTopViewControllerWithoutWindowTest, IsNothing) {
    EXPECT_EQ(AppCentral::instance().currentTopViewController(), nullptr);
}
}  // namespace
