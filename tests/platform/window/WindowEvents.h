#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ui/UIWindow.h"
#include "platform/window/ScreenWindow.h"
#include "tests/support/ScreenKit.h"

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
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void button(Uint32 type, CGPoint at) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
        push(event);
    }
    void motion(CGPoint to) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<int>(to.x);
        event.motion.y = static_cast<int>(to.y);
        push(event);
    }
    // Presses at `from`, moves to `to` and lets go there; then the window handles it.
    void drag(CGPoint from, CGPoint to) {
        button(SDL_MOUSEBUTTONDOWN, from);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = static_cast<int>(to.x);
        motion.motion.y = static_cast<int>(to.y);
        push(motion);
        button(SDL_MOUSEBUTTONUP, to);
        handle();
    }
    void click(const std::shared_ptr<UIView>& view) { drag(middleOf(view), middleOf(view)); }
    void text(const char* typed) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, typed, sizeof(event.text.text) - 1);
        push(event);
        handle();
    }
    void key(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        push(event);
        handle();
    }
    void handle() {
        EXPECT_TRUE(window_->handleEvents());
        screen::settle();
    }
    // `notches` of the wheel with the pointer at `at`: up is positive.
    void wheel(CGPoint at, float notches) {
        SDL_WarpMouseInWindow(window_->sdlWindow(), static_cast<int>(at.x), static_cast<int>(at.y));
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = static_cast<Sint32>(notches);
        event.wheel.preciseY = notches;
        push(event);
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

