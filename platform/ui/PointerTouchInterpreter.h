#pragma once
#include <memory>
#include <optional>

#include "platform/ui/UIGeometry.h"
#include "platform/ui/UITouchDriver.h"

// Turns a pointer (a mouse standing in for the finger) into the touch driver's
// gestures: down, moves and up in screen points. Letting go near where it went
// down taps there (a tap into a text input starts editing it, with the caret
// at the end; a tap into the input being edited places its caret). Once it moves
// farther, it drags: the nearest view under where it began that takes a drag
// that way follows it with every move (see UITouchDriver::beginDrag), a swipe
// fires when let go. A double click is a double tap where a double-tap
// recogniser takes it (a control under the pointer takes each click as a tap).
// The wheel turns the date picker wheel under the pointer, else pinches where
// a pinch recogniser is, else scrolls the scroll view; turned with Ctrl held
// it zooms what pinching zooms there (a pinch recogniser, a zooming scroll view).
class PointerTouchInterpreter {
public:
    // Farther than this between down and up, in points, is a drag, not a tap.
    static constexpr CGFloat kTapSlop = 10;
    // Points the content moves per wheel notch.
    static constexpr CGFloat kWheelStep = 40;
    // The pinch scale a notch up gives.
    static constexpr CGFloat kWheelZoom = 1.5;

    void began(CGPoint point);
    void moved(CGPoint point);
    // `clicks`: the click's count in a quick series (2: a double click).
    void ended(CGPoint point, int clicks = 1);
    // The pointer left the window or the gesture was lost: no tap or swipe; a
    // drag under way ends where it is.
    void cancelled();
    bool isTracking() const { return start_.has_value(); }

    // `notches` up (positive) or down, and right (positive) or left; returns
    // whether a view took them.
    // `zoom`: pinch with it (Ctrl held), up apart, down together.
    static bool wheel(CGPoint point, CGFloat notchesX, CGFloat notchesY, bool zoom = false);

private:
    // Past the tap slop, moved by `translation`: the view under the start
    // that takes such a drag gets it (nothing when none does).
    void startDragging(CGPoint translation);
    // A double tap at `point` where a double-tap recogniser takes it; false: none does.
    static bool doubleTap(CGPoint point);
    static bool zoomWheel(const std::shared_ptr<UIView>& hit, CGPoint inWindow, CGFloat notches);

    std::optional<CGPoint> start_;
    CGPoint last_{};
    bool dragging_ = false;
    std::unique_ptr<UITouchDriver::Drag> drag_;
};
