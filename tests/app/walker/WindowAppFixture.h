#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/window/ScreenWindow.h"
#include "store/AppNotifications.h"
#include "tests/app/launch/LaunchFixture.h"
#include "tests/app/walker/WindowWalker.h"

// A signed-in user's application with the March trips, in its window on
// SDL's dummy display: every click, key and wheel turn goes in through SDL's
// event queue.
class WindowAppFixture : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        // Pictures of the screen are compared: one pixel a point is enough.
        UIScreen::mainScreen().setScale(1);
        launchWithMarchTrips();
        // The trips came after the launch: the screens read them as after a restore.
        NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string failure;
        window_ = ScreenWindow::open(failure);
        ASSERT_NE(window_, nullptr) << failure;
        walker_ = std::make_unique<WindowWalker>(*window_);
        walker_->handle();
    }
    void TearDown() override {
        walker_.reset();
        window_.reset();
        unsetenv("SDL_VIDEODRIVER");
        UIScreen::mainScreen().reset();
        LaunchTest::TearDown();
    }

    void clickTab(std::size_t index) {
        auto bar = tabs()->tabBar();
        const CGRect frame = bar->convertRect(bar->bounds(), nullptr);
        const auto count = static_cast<CGFloat>(tabs()->viewControllers().size());
        walker_->click(CGPointMake(frame.origin.x + frame.size.width * (static_cast<CGFloat>(index) + 0.5) / count,
                                   CGRectGetMidY(frame)));
    }
    // A picture at the phone's own scale.
    static void renderAtPhoneScale(const std::string& name) {
        UIScreen::mainScreen().setScale(3);
        screen::render(name);
        UIScreen::mainScreen().setScale(1);
    }

    std::unique_ptr<ScreenWindow> window_;
    std::unique_ptr<WindowWalker> walker_;
};
