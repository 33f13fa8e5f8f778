#pragma once
#include "platform/ui/UIGestureRecognizer.h"

// Recognises a number of quick taps.
class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

    // Whether a sequence of `taps` quick taps is this gesture: exactly the taps
    // required, or more when no recogniser it waits for takes the sequence.
    bool recognizesTaps(int taps) const;

private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
};
