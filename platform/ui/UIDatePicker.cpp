#include "platform/ui/UIDatePicker.h"

#include "platform/foundation/SystemLog.h"

UIDatePicker::UIDatePicker(CGRect frame) : UIControl(frame), date_(NSDate::date()) { setOpaque(false); }

NSDate UIDatePicker::clamped(NSDate date) const {
    if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
    if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
    return date;
}

void UIDatePicker::setDate(NSDate date, bool animated) {
    (void)animated;
    date_ = clamped(date);
    setNeedsDisplay();
}

void UIDatePicker::setMinimumDate(OptDate date) {
    minimumDate_ = date;
    date_ = clamped(date_);
}

void UIDatePicker::setMaximumDate(OptDate date) {
    maximumDate_ = date;
    date_ = clamped(date_);
}

void UIDatePicker::setMinuteInterval(long interval) {
    if (interval >= 1 && interval <= 30 && 60 % interval == 0) minuteInterval_ = interval;
}

UIDatePickerStyle UIDatePicker::datePickerStyle() const {
    return preferredStyle_ == UIDatePickerStyleAutomatic ? UIDatePickerStyleWheels : preferredStyle_;
}

void UIDatePicker::setValue(std::shared_ptr<UIColor> value, const std::string& key) {
    if (key != "textColor") {
        SystemLog::write("UIDatePicker: no value for the key \"" + key + "\"; ignored");
        return;
    }
    textColor_ = std::move(value);
    setNeedsDisplay();
}

CGSize UIDatePicker::sizeThatFits(CGSize size) const {
    (void)size;
    return CGSizeMake(kWidth, kHeight);
}
