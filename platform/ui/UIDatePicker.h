#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIControl.h"

enum UIDatePickerMode {
    UIDatePickerModeTime = 0,
    UIDatePickerModeDate = 1,
    UIDatePickerModeDateAndTime = 2,
    UIDatePickerModeCountDownTimer = 3,
};

enum UIDatePickerStyle {
    UIDatePickerStyleAutomatic = 0,
    UIDatePickerStyleWheels = 1,
    UIDatePickerStyleCompact = 2,
    UIDatePickerStyleInline = 3,
};

// Wheels for a date, a time or both. The date always lies between the minimum
// and maximum dates (setting one outside moves it to the nearer limit). The
// user's spin (UITouchDriver::spinDatePicker) sends UIControlEventValueChanged;
// setting the date in code sends nothing.
class UIDatePicker : public UIControl {
public:
    static constexpr CGFloat kWidth = 320;
    static constexpr CGFloat kHeight = 216;

    // Now (the installed clock) until set.
    explicit UIDatePicker(CGRect frame = CGRectZero);

    NSDate date() const { return date_; }
    void setDate(NSDate date) { setDate(date, false); }
    void setDate(NSDate date, bool animated);
    OptDate minimumDate() const { return minimumDate_; }
    void setMinimumDate(OptDate date);
    OptDate maximumDate() const { return maximumDate_; }
    void setMaximumDate(OptDate date);

    UIDatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(UIDatePickerMode mode) { mode_ = mode; }
    // Steps of the minute wheel: 1 to 30 and dividing 60; other values are ignored.
    long minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(long interval);
    UIDatePickerStyle preferredDatePickerStyle() const { return preferredStyle_; }
    void setPreferredDatePickerStyle(UIDatePickerStyle style) { preferredStyle_ = style; }
    // The style shown: wheels unless another one was asked for.
    UIDatePickerStyle datePickerStyle() const;

    // Key-value setting, as screens colour the wheels' text: only "textColor"
    // is known; other keys are logged and ignored.
    void setValue(std::shared_ptr<UIColor> value, const std::string& key);
    // The wheels' text colour set through "textColor" (nullptr: the platform's).
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }

    CGSize sizeThatFits(CGSize size) const override;

private:
    NSDate clamped(NSDate date) const;

    NSDate date_;
    OptDate minimumDate_;
    OptDate maximumDate_;
    UIDatePickerMode mode_ = UIDatePickerModeDateAndTime;
    long minuteInterval_ = 1;
    UIDatePickerStyle preferredStyle_ = UIDatePickerStyleAutomatic;
    std::shared_ptr<UIColor> textColor_;
};
