#pragma once
#include <memory>
#include <string>

#include "platform/ui/PointerTouchInterpreter.h"
#include "platform/ui/UIGeometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

// The phone's screen on the desktop: a window the main screen's size in points
// showing every visible application window, back to front, drawn at the
// screen's scale. The mouse is the finger (see PointerTouchInterpreter), the
// wheel scrolls, and the keyboard types into the first responder through its
// delegate. There is no change tracking: the screen is drawn afresh each frame,
// at most kFramesPerSecond times a second.
class ScreenWindow {
public:
    static constexpr double kFramesPerSecond = 30;

    // Nullptr when no window can be opened (no display); `failure` says why.
    static std::unique_ptr<ScreenWindow> open(std::string& failure);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Handles every pending window event; false once the user has closed the window.
    bool handleEvents();
    // Draws the screen into the window.
    void draw();
    // Real clock only: window events, the main run loop and one drawing per
    // frame, until the window is closed.
    void run();

    // A point in the window (its size may differ from the screen's) in screen points.
    CGPoint screenPoint(int windowX, int windowY) const;
    SDL_Window* sdlWindow() const { return window_; }

private:
    ScreenWindow() = default;
    void handle(const SDL_Event& event);
    static void typeText(const std::string& text);
    static void pressKey(int keycode);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    PointerTouchInterpreter pointer_;
    bool closed_ = false;
};
