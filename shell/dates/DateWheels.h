#pragma once
#include "platform/ui/UIDatePicker.h"

// The date picker of the date popups, drawn as the phone shows its wheels:
// a column per field (month, day and year; or hour, minute and AM/PM), the
// chosen values in a band across the middle with their neighbours above and
// below.
class DateWheels : public UIDatePicker {
public:
    using UIDatePicker::UIDatePicker;
    void drawRect(CGContext& context) override;
};
