/*
 * Declares a date sheet made through a static factory, and the interface it reports to. The sheet
 * owns its panel and label but holds its delegate, wheel and buttons weakly, so whoever sets a
 * delegate has to keep it alive.
 */
#pragma once
#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIDatePicker;
class UILabel;

class ZVDatePickerView2Delegate {
public:
    virtual ~ZVDatePickerView2Delegate() = default;
    virtual void didSelectedDate(NSDate date) = 0;
};

// A date-only sheet titled "Select Date" with Cancel and Save, built in code,
// over its whole frame. The wheel goes no earlier than January 1, 2014 (GMT).
class ZVDatePickerView2 : public UIView {
    // std::make_shared needs a public constructor; asking for this private type as its first
    // argument steers other code to create(), which also runs the layout and the opening.
    struct Token {};

public:
    static std::shared_ptr<ZVDatePickerView2> create(CGRect frame, NSDate date);
    ZVDatePickerView2(Token, CGRect frame, NSDate date);

    void createPopupView();
    void dateFired(const std::shared_ptr<UIDatePicker>& picker);
    void saveButtonTapped();
    void cancelButtonTapped();
    void openWithAnimation();
    void closeView();

    NSDate date() const { return date_; }
    // Stores the date for Save to report, without touching the wheel or the label.
    void setDate_(NSDate date) { date_ = date; }
    std::shared_ptr<ZVDatePickerView2Delegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZVDatePickerView2Delegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UIView>& popupView() const { return popupView_; }
    const std::shared_ptr<UILabel>& dateLabel() const { return dateLabel_; }
    std::shared_ptr<UIDatePicker> datePicker() const { return datePicker_.lock(); }
    std::shared_ptr<UIButton> saveButton() const { return saveButton_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }

private:
    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UILabel> dateLabel_;
    NSDate date_;
    std::weak_ptr<ZVDatePickerView2Delegate> delegate_;
    std::weak_ptr<UIDatePicker> datePicker_;
    std::weak_ptr<UIButton> saveButton_;
    std::weak_ptr<UIButton> cancelButton_;
};
