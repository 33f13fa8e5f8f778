#pragma once
#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIDatePicker;
class UILabel;

// Hears the custom period picked in the "Select Date" pop-up.
class CustomRangeViewObserver {
public:
    virtual ~CustomRangeViewObserver() = default;
    virtual void didSaveDateFrom(NSDate from, NSDate to) = 0;
    virtual void didCancelBtnTapped() = 0;
};

// The "Select Date" pop-up: a From row and a To row with their dates, one date
// wheel at a time under them, and "Done", which hands both dates on as the
// wheels hold them (no checks: the report takes whole days) and closes. Made
// with create() for the opener's area of the window (it opens at once): it
// covers the window, its card in that area; the opener sets the delegate and
// adds it to the key window.
class CustomRangeView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<CustomRangeView> create(CGRect frame);
    CustomRangeView(Token, CGRect frame);

    void saveButtonTapped();
    void cancelButtonTapped();
    void fromViewTapped();
    void toViewTapped();
    void fromDateChanged(const std::shared_ptr<UIDatePicker>& picker);
    void toDateChanged(const std::shared_ptr<UIDatePicker>& picker);
    void closeView();

    OptDate fromDate_;
    OptDate toDate_;
    std::weak_ptr<CustomRangeViewObserver> delegate;
    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UIView> fromDateView_;
    std::shared_ptr<UIView> toDateView_;
    std::shared_ptr<UILabel> fromDateLabel_;
    std::shared_ptr<UILabel> toDateLabel_;
    std::shared_ptr<UIDatePicker> fromDatePickerView_;
    std::shared_ptr<UIDatePicker> toDatePickerView_;
    std::shared_ptr<UIButton> doneButton_;

private:
    void build(CGRect area);
    void openInAnimation();
    std::shared_ptr<UIView> dateRow(CGFloat y, const std::string& caption, CGFloat captionSize, CGFloat dateSize,
                                    std::shared_ptr<UILabel>& dateLabel);
    std::shared_ptr<UIDatePicker> wheel(CGFloat width, NSDate date);
};
