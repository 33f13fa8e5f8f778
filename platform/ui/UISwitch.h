#pragma once
#include <memory>

#include "platform/ui/UIControl.h"

// An on/off control of the platform's fixed size. A tap flips it and sends
// UIControlEventValueChanged; setting it in code sends nothing.
class UISwitch : public UIControl {
public:
    static constexpr CGFloat kWidth = 51;
    static constexpr CGFloat kHeight = 31;

    // Keeps the frame's origin; the size is always the switch's own.
    explicit UISwitch(CGRect frame = CGRectZero);

    bool isOn() const { return on_; }
    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);

    const std::shared_ptr<UIColor>& onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::shared_ptr<UIColor> color) { onTintColor_ = std::move(color); }
    const std::shared_ptr<UIColor>& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(std::shared_ptr<UIColor> color) { thumbTintColor_ = std::move(color); }

    CGSize sizeThatFits(CGSize size) const override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;

private:
    bool on_ = false;
    std::shared_ptr<UIColor> onTintColor_;
    std::shared_ptr<UIColor> thumbTintColor_;
};
