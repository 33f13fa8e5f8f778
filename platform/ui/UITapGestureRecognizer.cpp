#include "platform/ui/UITapGestureRecognizer.h"

#include "platform/ui/UIView.h"

bool UITapGestureRecognizer::recognizesTaps(int taps) const {
    if (tapsRequired_ < 1 || taps < tapsRequired_) return false;
    if (taps == tapsRequired_) return true;
    for (const auto& weak : failureRequirements()) {
        auto other = std::dynamic_pointer_cast<UITapGestureRecognizer>(weak.lock());
        // A recogniser on no view, or disabled, never recognises: it fails at once.
        if (other && other->view() && other->isEnabled() && other->recognizesTaps(taps)) return false;
    }
    return true;
}
