#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIGeometry.h"
#include "platform/ui/UISwipeGestureRecognizer.h"

class UIAlertController;
class UIBarButtonItem;
class UITabBarController;
class UIView;
class UIWindow;

// Plays the user's fingers in tests and the demo. A touch lands on the view that
// hit-testing finds; then:
// - an enabled UIControl hit directly takes it: its own tap recognisers first,
//   else its touch-down and touch-up-inside actions (tap recognisers of its
//   superviews do not fire);
// - otherwise the recognisers of the hit view and its superviews, nearest first
//   (each view's in the order added), are offered the touch; the first one that
//   recognises the gesture and whose delegate accepts it fires.
class UITouchDriver {
public:
    // `taps` quick taps at `point` in `window`'s coordinates. Returns the view
    // hit, or nullptr when the touch found none (hidden window, nothing there).
    static std::shared_ptr<UIView> tap(const std::shared_ptr<UIWindow>& window, CGPoint point, int taps = 1);
    // Taps the middle of `view` (whatever lies on top there takes the touch);
    // nullptr when the view is in no window.
    static std::shared_ptr<UIView> tapView(const std::shared_ptr<UIView>& view, int taps = 1);
    // Taps the screen: the frontmost visible window under the point takes it.
    static std::shared_ptr<UIView> tapScreen(CGPoint point, int taps = 1);

    // A drag from `point` by `translation`: the nearest pan recogniser runs
    // through began, changed and ended. Returns whether one did.
    static bool pan(const std::shared_ptr<UIWindow>& window, CGPoint point, CGPoint translation);
    // A swipe from `point`: the nearest swipe recogniser allowing `direction` fires.
    static bool swipe(const std::shared_ptr<UIWindow>& window, CGPoint point,
                      UISwipeGestureRecognizerDirection direction);
    // A finger held `seconds` at `point`: the nearest long-press recogniser whose
    // minimum duration has passed begins and ends.
    static bool longPress(const std::shared_ptr<UIWindow>& window, CGPoint point, double seconds = 1.0);

    // Taps tab `index`: nothing for an index out of range, a disabled item, or when the
    // delegate refuses; else selects it and tells the delegate. Returns whether it selected.
    static bool tapTab(const std::shared_ptr<UITabBarController>& tabBarController, std::size_t index);
    // Taps the first enabled action titled `title`: the alert is dismissed and the
    // action's handler runs after that. Returns false when there is no such action.
    static bool tapAlertAction(const std::shared_ptr<UIAlertController>& alert, const std::string& title);
    // Runs an enabled bar button item's action; returns whether it ran.
    static bool tapBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item);
};
