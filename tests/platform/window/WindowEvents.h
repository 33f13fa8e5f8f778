#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/UIWindow.h"
#include "platform/window/ScreenWindow.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/SdlEvents.h"

// The window on SDL's dummy display, fed with the events a person's mouse and
// keyboard would make. The window is the screen's size in points, so window
// coordinates are screen points.
class ScreenWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string failure;
        window_ = ScreenWindow::open(failure);
        ASSERT_NE(window_, nullptr) << failure;
    }
    void TearDown() override {
        window_.reset();
        unsetenv("SDL_VIDEODRIVER");
        ScreenTest::TearDown();
    }
    // Each event must reach SDL's queue.
    static void took(bool pushed) { ASSERT_TRUE(pushed) << SDL_GetError(); }
    void push(SDL_Event event) { took(sdl_events::push(event)); }
    void button(Uint32 type, CGPoint at) { took(sdl_events::button(type, at)); }
    void motion(CGPoint to) { took(sdl_events::motion(to)); }
    // Presses at `from`, moves to `to` and lets go there; then the window handles it.
    void drag(CGPoint from, CGPoint to) {
        button(SDL_MOUSEBUTTONDOWN, from);
        motion(to);
        button(SDL_MOUSEBUTTONUP, to);
        handle();
    }
    void click(const std::shared_ptr<UIView>& view) { drag(middleOf(view), middleOf(view)); }
    void text(const char* typed) {
        took(sdl_events::text(typed));
        handle();
    }
    void key(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
        took(sdl_events::key(code, modifiers));
        handle();
    }
    void handle() {
        EXPECT_TRUE(window_->handleEvents());
        screen::settle();
    }
    // `notches` of the wheel with the pointer at `at`: up is positive.
    void wheel(CGPoint at, float notches) {
        took(sdl_events::wheel(window_->sdlWindow(), at, notches));
        handle();
    }
    // The middle of `view` on the screen (its window's frame is in screen points).
    static CGPoint middleOf(const std::shared_ptr<UIView>& view) {
        const CGRect frame = onScreen(view);
        return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
    }
    static CGRect onScreen(const std::shared_ptr<UIView>& view) {
        CGRect frame = view->convertRect(view->bounds(), nullptr);
        if (auto window = view->window()) {
            frame.origin.x += window->frame().origin.x;
            frame.origin.y += window->frame().origin.y;
        }
        return frame;
    }

    std::unique_ptr<ScreenWindow> window_;
};

