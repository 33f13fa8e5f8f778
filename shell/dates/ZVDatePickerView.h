/*
 * Declares a date popup and the delegate that receives the chosen date. A caller makes the popup
 * with create, sets the delegate and opens it with animateView; dismissDateView and dateDone both
 * close it, but only dateDone reports a date. The popup owns its panel, wheels and labels and
 * refers weakly to its delegate and buttons.
 */
#pragma once
#include <memory>
#include <optional>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIDatePicker;
class UILabel;

// The popup does not keep its delegate alive, so the implementer must be owned elsewhere.
class ZVDatePickerViewDelegate {
public:
    virtual ~ZVDatePickerViewDelegate() = default;
    // Called on Save, before the popup starts to close.
    virtual void didDateSelected(NSDate date) = 0;
};

// The older date-only popup that grows out of a table cell and shrinks back
// into it.
class ZVDatePickerView : public UIView {
    // This private type steers callers to create, while the constructor stays public as
    // make_shared needs.
    struct Token {};

public:
    // `frame`: the cell it grows from.
    static std::shared_ptr<ZVDatePickerView> create(CGRect frame);
    ZVDatePickerView(Token, CGRect frame);

    // Also stores the new panel in datePopUpView_, whereas createDatePicker only returns its
    // picker and leaves storing it to build.
    std::shared_ptr<UIView> createDatePopUp();
    std::shared_ptr<UIDatePicker> createDatePicker();
    void animateView(CGRect target);
    void closeWithAnimation(bool animated);
    void dateFired(const std::shared_ptr<UIDatePicker>& picker);
    void setDateLabelDate();
    // Nothing means now.
    void setDate(std::optional<NSDate> date);
    void setBGColor(const std::shared_ptr<UIColor>& color);
    void dismissDateView();
    void dateDone();

    std::shared_ptr<ZVDatePickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate_(std::weak_ptr<ZVDatePickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<UIView>& datePopUpView() const { return datePopUpView_; }
    // Swaps the pointer only and leaves the subviews alone. An animated close uses the panel
    // unchecked, so it must not be null by then.
    void setDatePopUpView_(std::shared_ptr<UIView> view) { datePopUpView_ = std::move(view); }
    bool closeInCell() const { return closeInCell_; }
    // Read when the closing animation is set up, so it must be set before closing.
    void setCloseInCell(bool closeInCell) { closeInCell_ = closeInCell; }
    CGRect collapsedFrame() const { return collapsedFrame_; }

    // The panel keeps flexible margins: it stays centred as the view grows and shrinks.
    void setFrame(CGRect frame) override;

    const std::shared_ptr<UILabel>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<UILabel>& headLabel() const { return headLabel_; }
    const std::shared_ptr<UIDatePicker>& datePicker() const { return datePicker_; }
    std::shared_ptr<UIButton> saveButton() const { return saveButton_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }

private:
    void build();

    std::shared_ptr<UILabel> dateLabel_;
    std::shared_ptr<UIDatePicker> datePicker_;
    std::shared_ptr<UILabel> headLabel_;
    std::shared_ptr<UIView> datePopUpView_;
    // Set by the constructor and not changed afterwards, even when the view is resized.
    CGRect collapsedFrame_;
    bool closeInCell_ = false;
    std::weak_ptr<ZVDatePickerViewDelegate> delegate_;
    std::weak_ptr<UIButton> saveButton_;
    std::weak_ptr<UIButton> cancelButton_;
};
