#pragma once
#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"
#include "store/AppConstants.h"

class UIButton;
class UIDatePicker;
class UILabel;

class ZVDateSelectionViewDelegate {
public:
    virtual ~ZVDateSelectionViewDelegate() = default;
    virtual void didDateSelected(NSDate date) = 0;
};

// The date-and-time popup of a trip: a date row and a time row switch one
// wheel between date and time; Save reports the moment shown. A tap on the
// dimmed area around the panel closes it without a report.
class ZVDateSelectionView : public UIView, public UIGestureRecognizerDelegate {
    struct Token {};

public:
    // `frame`: the opener's area of the window (the window, or the page column
    // for a page), where the panel lies; the popup covers the whole window.
    // `cellRect`: the cell tapped.
    static std::shared_ptr<ZVDateSelectionView> create(CGRect frame, CGRect cellRect);
    ZVDateSelectionView(Token, const AppConstants::PopupPlacement& place, CGRect cellRect);

    void setDate(NSDate date);
    void datePickerValueChanged(const std::shared_ptr<UIDatePicker>& picker);
    void dateViewTapped();
    void timeViewTapped();
    void saveButtonTapped();
    void cancelButonTapped();
    bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
                            const std::shared_ptr<UITouch>& touch) override;
    void openWithAnimation();
    void closeView();

    NSDate selectedDate() const { return selectedDate_; }
    CGRect cellRect() const { return cellRect_; }
    // The opener's area in the popup's coordinates: where the panel goes.
    CGRect area() const { return area_; }
    // NO (false): the date row is active; YES: the time row.
    bool dateType() const { return dateType_; }
    std::shared_ptr<UIDatePicker> datePicker() const { return datePicker_.lock(); }
    void setDatePicker_(std::weak_ptr<UIDatePicker> picker) { datePicker_ = std::move(picker); }
    std::shared_ptr<ZVDateSelectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate_(std::weak_ptr<ZVDateSelectionViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Outlets.
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIView> popupView() const { return popupView_.lock(); }
    std::shared_ptr<UIView> dateView() const { return dateView_.lock(); }
    std::shared_ptr<UILabel> dateLbl() const { return dateLbl_.lock(); }
    std::shared_ptr<UIView> timeView() const { return timeView_.lock(); }
    std::shared_ptr<UILabel> timeLbl() const { return timeLbl_.lock(); }
    std::shared_ptr<UIButton> saveButton() const { return saveButton_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }

    // Wiring for the interface file.
    struct Outlets {
        std::weak_ptr<UIView> popupView, dateView, timeView;
        std::weak_ptr<UILabel> dateLbl, timeLbl;
        std::weak_ptr<UIDatePicker> datePicker;
        std::weak_ptr<UIButton> saveButton, cancelButton;
    };
    void connect(const Outlets& outlets);

private:
    void setup();
    void showDate();

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> dateView_;
    std::weak_ptr<UILabel> dateLbl_;
    std::weak_ptr<UIView> timeView_;
    std::weak_ptr<UILabel> timeLbl_;
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UIButton> saveButton_;
    std::weak_ptr<UIButton> cancelButton_;
    NSDate selectedDate_;
    bool hasDate_ = false;
    CGRect cellRect_;
    CGRect area_;
    bool dateType_ = false;
    std::weak_ptr<UIDatePicker> datePicker_;
    std::weak_ptr<ZVDateSelectionViewDelegate> delegate_;
};
