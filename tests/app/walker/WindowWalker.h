#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIGeometry.h"

class ScreenWindow;
class UIImage;
class UIView;

// A person at the application's window: clicks, keys and the wheel go in as
// SDL events, so they take the window's own input path; eyes find what is
// shown by its words and tell whether what takes input is drawn.
class WindowWalker {
public:
    explicit WindowWalker(ScreenWindow& window) : window_(window) {}

    // How a drag is made: at once (one move), slowly (small moves, each taken
    // in a turn of its own) or held (the moves taken and the clock run before
    // the button comes up).
    enum class Pace { Fast, Slow, Held };
    static constexpr int kSlowMoves = 12;

    void click(CGPoint point);
    // Clicks the middle of `view` (whatever lies on top there takes it).
    void click(const std::shared_ptr<UIView>& view);
    // The button down at `from`, moved to `to` and let go there.
    void drag(CGPoint from, CGPoint to, Pace pace = Pace::Fast);
    // A key, with the modifiers held (KMOD_SHIFT, KMOD_CTRL, ...).
    void doubleClick(CGPoint point);
    void press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
    void type(const std::string& text);
    // With `ctrl`, the Ctrl key is held while the wheel turns.
    void wheel(CGPoint at, int notches, bool ctrl = false);
    // Lets the window take the events pushed, then the clock run.
    void handle();

    // The front-most visible view showing `text` (a label's text, a button's
    // title, a field's text or placeholder, a text view's text), scrolled into the screen with the
    // wheel when it lies outside it; nullptr when none shows it.
    std::shared_ptr<UIView> shown(const std::string& text);
    // The same among `within`'s subviews.
    std::shared_ptr<UIView> shownIn(const std::shared_ptr<UIView>& within, const std::string& text);
    // The same for views `accept` picks.
    std::shared_ptr<UIView> shown(const std::function<bool(const UIView&)>& accept);
    // The front-most button with a caption of `words` in a label of its own
    // (under its icon: "Add a Vehicle").
    std::shared_ptr<UIView> buttonCaptioned(const std::string& words);

    // What a touch or a key reaches first: the front-most screen (a presented
    // controller's view or a popup lies on top).
    static std::shared_ptr<UIView> receiver();
    // How many pixels of the screen change when `view` is left out of it (zero: it is not drawn).
    static long pixelsDrawnBy(const std::shared_ptr<UIView>& view);
    static std::shared_ptr<UIImage> screenImage();

private:
    // Each event must reach SDL's queue.
    static void took(bool pushed);
    std::shared_ptr<UIView> scrolledIntoScreen(const std::shared_ptr<UIView>& view);

    ScreenWindow& window_;
};
