#pragma once
#include <cstdint>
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
// window's own pixel size (the display's scale, not the phone's). The mouse is
// the finger (see PointerTouchInterpreter), a double click a double tap, the
// wheel scrolls (with Ctrl held it zooms, as pinching), and the
// keyboard types into the first responder through its delegate, while it lies
// in the front-most screen, whose keyboard bar shows only then (see
// KeyboardFocus; an alert in front takes Escape and Return first, else Escape
// takes the front-most screen out by its way out); its editing
// keys move the caret, select and use the desktop's clipboard (see
// TextEditingKeys). The screen is
// drawn again only when something may have changed it: input or a window
// event came, or the run loop ran a block or a timer; input is answered at
// once, in the turn that handles it. While an animation runs on something
// shown, the screen is also drawn on the run loop's clock, a frame every
// kAnimationFrame, as the animations stand at that moment (see CAPresentation),
// until the last of them ends. An idle screen costs nothing.
class ScreenWindow {
public:
    // The longest a turn sleeps: blocks posted from other threads wait at most this long.
    static constexpr double kLongestSleep = 1.0 / 30;
    // The time between frames while something shown is animated.
    static constexpr double kAnimationFrame = 1.0 / 60;

    // Nullptr when no window can be opened (no display); `failure` says why.
    static std::unique_ptr<ScreenWindow> open(std::string& failure);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Handles every pending window event; false once the user has closed the window.
    bool handleEvents();
    // Draws the screen into the window.
    void draw();
    // Draws when something may have changed since the last drawing; whether it drew.
    bool drawIfNeeded();
    // One turn of the loop: sleeps until input comes or the run loop's next
    // work is due (at most `longestSleep` seconds), handles every pending
    // event, runs the work that is due and draws if anything may have changed
    // the screen. False once the user has closed the window.
    bool turn(double longestSleep = kLongestSleep);
    // Turns until the window is closed (SDL takes SIGINT and SIGTERM for a
    // close while the window is open).
    void run();

    // Shows the window in front of the others, restored if it was minimised or
    // hidden: the application is brought forward (a notice was opened).
    void bringForward();

    // A point in the window (its size may differ from the screen's) in screen points.
    CGPoint screenPoint(int windowX, int windowY) const;
    // Pixels of the window's drawing per screen point across.
    CGFloat pixelsPerPoint() const;
    // How many frames have been shown in the window.
    std::uint64_t framesPresented() const { return framesPresented_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    ScreenWindow() = default;
    void handle(const SDL_Event& event);
    static void typeText(const std::string& text);
    static void pressKey(int keycode, std::uint16_t modifiers);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    PointerTouchInterpreter pointer_;
    bool closed_ = false;
    bool changed_ = true;          // input or a window event since the last drawing
    std::uint64_t drawnAfter_ = 0;  // the run loop's count of entries run at the last drawing
    double drawnAt_ = 0;            // the clock's time at the last drawing
    std::uint64_t framesPresented_ = 0;
};
