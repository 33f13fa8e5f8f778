#pragma once
#include <memory>
#include <optional>

#include "platform/ui/UIGeometry.h"

class UIScrollView;
class UIView;

// Turns a pointer (a mouse standing in for the finger) into the touch driver's
// gestures: down, moves and up in screen points. Letting go near where it went
// down taps there (a tap into a text input starts
// editing it); a longer drag scrolls the scroll view it began in, else runs
// the nearest pan recogniser, else swipes in its main direction. The wheel
// scrolls the scroll view under the pointer.
class PointerTouchInterpreter {
public:
    // Farther than this between down and up, in points, is a drag, not a tap.
    static constexpr CGFloat kTapSlop = 10;
    // Points the content moves per wheel notch.
    static constexpr CGFloat kWheelStep = 40;

    void began(CGPoint point);
    void moved(CGPoint point);
    void ended(CGPoint point);
    // The pointer left the window or the gesture was lost: nothing happens.
    void cancelled() { start_.reset(); }
    bool isTracking() const { return start_.has_value(); }

    // `notches` up (positive) or down, and right (positive) or left; returns
    // whether a scroll view took them.
    static bool wheel(CGPoint point, CGFloat notchesX, CGFloat notchesY);

private:
    std::optional<CGPoint> start_;
    CGPoint last_{};
};

// The nearest scroll view with scrolling on, from `view` up its superviews.
std::shared_ptr<UIScrollView> enclosingScrollView(std::shared_ptr<UIView> view);
