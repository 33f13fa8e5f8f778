#pragma once
#include <memory>

class UIButton;
class UIView;

// A short pulse that draws the eye to a control: "transform.scale" springs
// from 0.95 to 1.0 and back, twice (0.2 s each way), under the key "pulse".
struct UIButtonAnimate {
    static constexpr const char* kPulseKey = "pulse";

    static void pulsate(UIButton& button);
    // Nothing for a null view.
    static void pulsateView(const std::shared_ptr<UIView>& view);
};
