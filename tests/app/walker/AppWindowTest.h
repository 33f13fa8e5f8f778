#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/window/ScreenWindow.h"
#include "tests/app/launch/LaunchFixture.h"
#include "tests/app/walker/WindowWalker.h"

// The launched application in its window on SDL's dummy display: every
// click, key, drag and wheel turn goes in through SDL's event queue. A suite
// launches the application as it needs, then opens the window.
class AppWindowTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        UIScreen::mainScreen().setScale(1);
    }
    void TearDown() override {
        walker_.reset();
        window_.reset();
        unsetenv("SDL_VIDEODRIVER");
        UIScreen::mainScreen().reset();
        LaunchTest::TearDown();
    }

    void openWindow() {
        // The checks compare pictures of the screen: one pixel a point is enough.
        UIScreen::mainScreen().setScale(1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string failure;
        window_ = ScreenWindow::open(failure);
        ASSERT_NE(window_, nullptr) << failure;
        walker_ = std::make_unique<WindowWalker>(*window_);
        walker_->handle();
    }

    // A signed-up person's application, at its tab bar, in its window.
    void launchSignedUpInWindow() {
        signedUpUser();
        launch();
        ASSERT_NE(tabs(), nullptr);
        ASSERT_NO_FATAL_FAILURE(openWindow());
    }

    // The phone's tab bar's tab at `index`.
    void clickTab(std::size_t index) {
        auto bar = tabs()->tabBar();
        const CGRect frame = bar->convertRect(bar->bounds(), nullptr);
        const auto count = static_cast<CGFloat>(tabs()->viewControllers().size());
        walker_->click(CGPointMake(frame.origin.x + frame.size.width * (static_cast<CGFloat>(index) + 0.5) / count,
                                   CGRectGetMidY(frame)));
    }
    // The phone's button over the tab bar's empty middle slot: a new trip.
    std::shared_ptr<UIView> newTripButton() {
        auto bar = walker_->shown([](const UIView& view) { return dynamic_cast<const UITabBar*>(&view) != nullptr; });
        if (!bar) return nullptr;
        const CGPoint middle = CGPointMake(CGRectGetMidX(bar->frame()), CGRectGetMidY(bar->frame()));
        return walker_->shown([&](const UIView& view) {
            return dynamic_cast<const UIButton*>(&view) && view.superview() == bar->superview() &&
                   CGRectContainsPoint(view.frame(), middle);
        });
    }
    void click(const std::shared_ptr<UIView>& view, const std::string& what) {
        ASSERT_NE(view, nullptr) << "nothing shows " << what;
        walker_->click(view);
    }
    void click(const std::string& words) { click(walker_->shown(words), words); }

    // Lets the window run until `done` (true) or a few seconds have passed
    // (false), for what programs outside the process answer: they keep the
    // real clock, so the wait does too.
    bool awaitOutside(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            walker_->handle();
        }
        return true;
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
