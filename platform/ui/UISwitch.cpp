#include "platform/ui/UISwitch.h"

UISwitch::UISwitch(CGRect frame) : UIControl(CGRect{frame.origin, {kWidth, kHeight}}) { setOpaque(false); }

void UISwitch::setOn(bool on, bool animated) {
    (void)animated;  // the thumb's slide is not modelled; the value is set at once
    if (on_ == on) return;
    on_ = on;
    setNeedsDisplay();
}

CGSize UISwitch::sizeThatFits(CGSize size) const {
    (void)size;
    return CGSizeMake(kWidth, kHeight);
}

void UISwitch::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    (void)touch;
    setOn(!on_, true);
    sendActionsForControlEvents(UIControlEventValueChanged);
}
