/*
 * Holds what a swipe must look like, a mask of allowed directions and a number of touches, and
 * takes everything else from the base class.
 */
#pragma once
#include "platform/ui/UIGestureRecognizer.h"

using UISwipeGestureRecognizerDirection = unsigned long;
// Each direction has a bit of its own, so several can be joined with |: right and left together
// are 1 | 2 = 3.
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionRight = 1UL << 0;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionLeft = 1UL << 1;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionUp = 1UL << 2;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionDown = 1UL << 3;

// Recognises a quick stroke in one of the allowed directions (right by default).
class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    UISwipeGestureRecognizerDirection direction() const { return direction_; }
    void setDirection(UISwipeGestureRecognizerDirection direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

private:
    UISwipeGestureRecognizerDirection direction_ = UISwipeGestureRecognizerDirectionRight;
    int touchesRequired_ = 1;
};
