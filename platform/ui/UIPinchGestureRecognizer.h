#pragma once
#include "platform/ui/UIGestureRecognizer.h"

// Recognises two fingers moving apart or together; the scale is how far
// apart they are now over how far when the gesture began.
class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    CGFloat scale() const { return scale_; }
    void setScale(CGFloat scale) { scale_ = scale; }

private:
    CGFloat scale_ = 1;
};
