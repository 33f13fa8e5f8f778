/*
 * Supplies the date sheets with a common earliest date, button look and wheel settings.
 * styleDateWheels takes its limit from minimumDate, and button leaves the tap handler to its
 * caller.
 */
#include "shell/dates/DateSheetStyle.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "store/ZVDateTimeUtils.h"

NSDate DateSheetStyle::minimumDate() {
    // The number is the same moment in seconds since 1970, used when the text cannot be parsed, so
    // a limit is set either way.
    return ZVDateTimeUtils::getDateFromDateStr("Jan 01 2014").value_or(NSDate::dateWithTimeIntervalSince1970(1388534400));
}

std::shared_ptr<UIButton> DateSheetStyle::button(CGRect frame, const std::string& title,
                                                 const std::shared_ptr<UIColor>& titleColor) {
    auto button = std::make_shared<UIButton>(frame);
    button->setBackgroundColor(UIColor::clearColor());
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    button->setTitleColor(titleColor, UIControlStateNormal);
    return button;
}

void DateSheetStyle::styleDateWheels(UIDatePicker& picker) {
    picker.setMinimumDate(minimumDate());
    picker.setDatePickerMode(UIDatePickerModeDate);
    // The text colour is set by its key name, so a misspelt key would not be caught at compile
    // time.
    picker.setValue(UIColor::colorWithRed(50.0 / 255, 50.0 / 255, 50.0 / 255, 1), "textColor");
    picker.setMinuteInterval(5);
    picker.setPreferredDatePickerStyle(UIDatePickerStyleWheels);
}
