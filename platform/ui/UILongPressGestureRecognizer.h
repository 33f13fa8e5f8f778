#pragma once
#include "platform/ui/UIGestureRecognizer.h"

// Recognises a finger held still: it begins once the press has lasted the
// minimum duration and ends when the finger lifts.
class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    CGFloat allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(CGFloat points) { allowableMovement_ = points; }

private:
    double minimumPressDuration_ = 0.5;
    CGFloat allowableMovement_ = 10;
};
