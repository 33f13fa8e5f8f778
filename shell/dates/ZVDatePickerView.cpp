/*
 * Runs a date popup from its creation over a cell to its removal from the screen. create makes the
 * object and build fills it with the panel, wheels, labels and buttons. A wheel change refreshes
 * the date label; Save tells the delegate and then closes, while Cancel only closes. Opening and
 * closing both animate the view's own frame, and the setFrame override keeps the panel centred on
 * the way.
 */
#include "shell/dates/ZVDatePickerView.h"

#include <cmath>

#include "platform/graphics/UIFont.h"
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "shell/dates/DateSheetStyle.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

namespace {
constexpr CGFloat kPanelWidth = 310, kPanelHeight = 284;
constexpr CGFloat kSplitPanelWidth = 409, kSplitPanelHeight = 310;
// Duration in seconds of both the opening and the closing animation.
constexpr double kSpring = 0.5;
}  // namespace

std::shared_ptr<ZVDatePickerView> ZVDatePickerView::create(CGRect frame) {
    auto popup = std::make_shared<ZVDatePickerView>(Token{}, frame);
    // A separate step because build calls shared_from_this, which throws inside the constructor,
    // before a shared_ptr owns the object.
    popup->build();
    return popup;
}

// The first frame is kept apart because animateView changes the view's own frame, and closing
// needs the cell's again.
ZVDatePickerView::ZVDatePickerView(Token, CGRect frame) : UIView(frame), collapsedFrame_(frame) {}

void ZVDatePickerView::build() {
    // Starts fully transparent so that animateView can fade the dark backdrop in.
    setBackgroundColor(UIColor::colorWithRed(0, 0, 0, 0));
    auto panel = createDatePopUp();
    panel->setBackgroundColor(UIColor::whiteColor());
    addSubview(panel);
    datePicker_ = createDatePicker();
    datePicker_->setMinuteInterval(5);
    panel->addSubview(datePicker_);
    const CGFloat panelWidth = panel->frame().size.width;

    headLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, panelWidth, 50));
    headLabel_->setText("Select Date");
    headLabel_->setAdjustsFontSizeToFitWidth(true);
    headLabel_->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    headLabel_->setTextColor(AppConstants::app_navBar_title_color());
    headLabel_->setTextAlignment(NSTextAlignment::Center);
    headLabel_->setBackgroundColor(UIColor::clearColor());
    // Only the top corners are rounded.
    auto mask = CAShapeLayer::layer();
    mask->setPath(CGPath::pathWithRect(headLabel_->bounds()));
    headLabel_->layer()->setCornerRadius(5);
    headLabel_->layer()->setMask(mask);
    panel->addSubview(headLabel_);

    // Centred and cut to whole points: a panel 310 wide gives x = 45, one 409 wide gives 94 from
    // 94.5.
    dateLabel_ = std::make_shared<UILabel>(CGRectMake(std::trunc((panelWidth - 220) / 2), 60, 220, 50));
    dateLabel_->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    dateLabel_->setTextAlignment(NSTextAlignment::Center);
    dateLabel_->setTextColor(AppConstants::app_theme_color());
    dateLabel_->setClipsToBounds(true);
    panel->addSubview(dateLabel_);

    std::weak_ptr<ZVDatePickerView> weak = std::static_pointer_cast<ZVDatePickerView>(shared_from_this());
    auto cancel = DateSheetStyle::button(CGRectMake(5, 0, 65, 50), "Cancel",
                                         AppConstants::app_navBar_title_color_highlight());
    cancel->setAnswersEscape();
    cancel->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto popup = weak.lock()) popup->dismissDateView();
    });
    panel->addSubview(cancel);
    // Only a weak reference is kept, since the panel owns the button as its subview.
    cancelButton_ = cancel;
    auto save = DateSheetStyle::button(CGRectMake(std::trunc(panelWidth - 70), 0, 65, 50), "Save",
                                       AppConstants::app_navBar_title_color_highlight());
    save->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto popup = weak.lock()) popup->dateDone();
    });
    panel->addSubview(save);
    saveButton_ = save;
    // Has to come after both the picker and the date label exist, as it reads one and writes the
    // other.
    setDateLabelDate();
}

std::shared_ptr<UIView> ZVDatePickerView::createDatePopUp() {
    const bool split = AppConstants::isSplitView();
    const CGFloat width = split ? kSplitPanelWidth : kPanelWidth;
    const CGFloat height = split ? kSplitPanelHeight : kPanelHeight;
    const CGRect area = bounds();
    // The view is still as small as the cell here, so the panel overhangs it: in a cell of 320 x
    // 44 the 310 x 284 panel sits at (5, -120).
    datePopUpView_ = std::make_shared<UIView>(CGRectMake(std::trunc((area.size.width - width) / 2),
                                                         std::trunc((area.size.height - height) / 2), width, height));
    datePopUpView_->setClipsToBounds(true);
    datePopUpView_->layer()->setCornerRadius(5);
    return datePopUpView_;
}

std::shared_ptr<UIDatePicker> ZVDatePickerView::createDatePicker() {
    const bool split = AppConstants::isSplitView();
    // The widths 409 and 310 repeat kSplitPanelWidth and kPanelWidth; change them together.
    auto picker = std::make_shared<UIDatePicker>(split ? CGRectMake(0, 135, 409, 155) : CGRectMake(0, 122, 310, 140));
    // Shrinks the 310 x 140 wheels to 279 x 133 on screen.
    if (!split) picker->setTransform(CGAffineTransformMakeScale(0.9, 0.95));
    picker->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<ZVDatePickerView> weak = std::static_pointer_cast<ZVDatePickerView>(shared_from_this());
    picker->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto popup = weak.lock()) popup->dateFired(std::dynamic_pointer_cast<UIDatePicker>(sender));
    });
    picker->setDate(NSDate::date());
    DateSheetStyle::styleDateWheels(*picker);
    return picker;
}

void ZVDatePickerView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    // A frame set before build has made the panel leaves nothing to centre.
    if (!datePopUpView_) return;
    const CGSize panel = datePopUpView_->frame().size;
    // Only the position changes, never the panel's size. Growing from 320 x 44 to 320 x 568 moves
    // a 284-high panel from y = -120 to y = 142.
    datePopUpView_->setFrame(CGRectMake(std::trunc((frame.size.width - panel.width) / 2),
                                        std::trunc((frame.size.height - panel.height) / 2), panel.width, panel.height));
}

void ZVDatePickerView::animateView(CGRect target) {
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(kSpring, 0, 1.0, 1.0, UIViewAnimationOptionCurveLinear,
                                [weak, target] {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    self->setBackgroundColor(PopupAnimator::darkBackdropColor());
                                    // Reaches the override, so the panel's move to the new centre
                                    // happens inside the same animation.
                                    self->setFrame(target);
                                },
                                nullptr);
}

void ZVDatePickerView::closeWithAnimation(bool animated) {
    if (!animated) {
        removeFromSuperview();
        return;
    }
    // Blocks taps while the view shrinks; a second tap on Save would otherwise tell the delegate
    // again and start another close.
    setUserInteractionEnabled(false);
    std::weak_ptr<ZVDatePickerView> weak = std::static_pointer_cast<ZVDatePickerView>(shared_from_this());
    UIView::animateWithDuration(
        kSpring, 0, 1.0, 1.0, UIViewAnimationOptionCurveLinear,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            const CGRect cell = self->collapsedFrame_;
            if (self->closeInCell_) {
                self->setFrame(cell);
                self->setBackgroundColor(UIColor::clearColor());
            } else {
                // Shrinks to a point 100 short of the cell's width, halfway down the cell: a cell
                // at (0, 200) of 320 x 44 gives (220, 222).
                self->setFrame(CGRectMake(cell.size.width - 100, cell.origin.y + cell.size.height / 2, 0, 0));
            }
            // The panel keeps its size when the view shrinks, so it has to fade out to disappear
            // with it.
            self->datePopUpView_->setAlpha(0);
        },
        [weak](bool) {
            // Removal waits for the end of the animation so the shrinking can be seen. The
            // finished flag is ignored, so an interrupted animation removes the view too.
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

// Ignores the sender; the label is refreshed from datePicker_.
void ZVDatePickerView::dateFired(const std::shared_ptr<UIDatePicker>&) { setDateLabelDate(); }

void ZVDatePickerView::setDateLabelDate() { dateLabel_->setText(ZVDateTimeUtils::stringFromDate(datePicker_->date())); }

void ZVDatePickerView::setDate(std::optional<NSDate> date) {
    // In UIKit a date set from code sends no value-changed event, so the label has to be refreshed
    // by hand afterwards.
    datePicker_->setDate(date.value_or(NSDate::date()));
    setDateLabelDate();
}

void ZVDatePickerView::setBGColor(const std::shared_ptr<UIColor>& color) {
    dateLabel_->setBackgroundColor(color);
    datePopUpView_->setBackgroundColor(color);
}

void ZVDatePickerView::dismissDateView() { closeWithAnimation(true); }

void ZVDatePickerView::dateDone() {
    // The delegate is told before closing begins. If it no longer exists, the popup still closes.
    if (auto delegate = this->delegate()) delegate->didDateSelected(datePicker_->date());
    closeWithAnimation(true);
}
