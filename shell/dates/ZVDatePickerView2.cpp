/*
 * Builds a date sheet in code, keeps its date in step with a wheel, and reports that date to a
 * delegate. The factory creates the object, lays out the subviews and then opens the sheet; the
 * order matters because the opening animation works on the panel that the layout step makes.
 * Turning the wheel copies its date into date_ and the label. Save hands date_ to the delegate and
 * closes, while Cancel closes without a report.
 */
#include "shell/dates/ZVDatePickerView2.h"

#include <cmath>

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "shell/dates/DateSheetStyle.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

namespace {
constexpr CGFloat kHeaderHeight = 50;
constexpr CGFloat kButtonWidth = 75;
}  // namespace

std::shared_ptr<ZVDatePickerView2> ZVDatePickerView2::create(CGRect frame, NSDate date) {
    auto popup = std::make_shared<ZVDatePickerView2>(Token{}, frame, date);
    // Layout waits until make_shared has returned, since it calls shared_from_this(), which needs
    // a shared_ptr that already owns the object.
    popup->createPopupView();
    popup->openWithAnimation();
    return popup;
}

ZVDatePickerView2::ZVDatePickerView2(Token, CGRect frame, NSDate date) : UIView(frame), date_(date) {}

void ZVDatePickerView2::createPopupView() {
    const CGFloat width = frame().size.width;
    const CGFloat height = frame().size.height;
    const CGFloat statusBar = AppConstants::statusBarHeight();
    // The control handlers below capture this weak pointer. A strong one would make a cycle, from
    // the sheet through its panel and controls back to the sheet, and keep it alive for good.
    std::weak_ptr<ZVDatePickerView2> weak = std::static_pointer_cast<ZVDatePickerView2>(shared_from_this());

    popupView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, height));
    popupView_->setBackgroundColor(AppConstants::app_background_color());
    popupView_->layer()->setCornerRadius(5);
    popupView_->setClipsToBounds(true);
    popupView_->layer()->setShadowColor(UIColor::blackColor());
    popupView_->layer()->setShadowOffset(CGSizeMake(0, 0.25));
    popupView_->layer()->setShadowRadius(0.25);
    popupView_->layer()->setShadowOpacity(0.1F);
    popupView_->setAlpha(1);
    addSubview(popupView_);

    // The header reaches up behind the status bar: with a status bar of 20 it is 70 high, and the
    // title fills 20 to 70.
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, statusBar + kHeaderHeight));
    header->setBackgroundColor(UIColor::whiteColor());
    popupView_->addSubview(header);

    auto title = std::make_shared<UILabel>(CGRectMake(0, statusBar, header->frame().size.width, kHeaderHeight));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setText("Select Date");
    title->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    title->setTextColor(AppConstants::app_navBar_title_color());
    header->addSubview(title);

    const CGFloat buttonTop = std::trunc(statusBar);
    auto cancel = DateSheetStyle::button(CGRectMake(0, buttonTop, kButtonWidth, kHeaderHeight), "Cancel",
                                         AppConstants::app_theme_color());
    cancel->setAnswersEscape();
    cancel->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto popup = weak.lock()) popup->cancelButtonTapped();
    });
    header->addSubview(cancel);
    // The member is a weak pointer; the header's subview list is what keeps the button alive.
    cancelButton_ = cancel;

    // In a sheet 320 wide, Save starts at 320 - 75 = 245 and ends at the right edge.
    auto save = DateSheetStyle::button(
        CGRectMake(std::trunc(header->frame().size.width - kButtonWidth), buttonTop, kButtonWidth, kHeaderHeight),
        "Save", AppConstants::app_theme_color());
    save->layer()->setCornerRadius(5);
    save->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto popup = weak.lock()) popup->saveButtonTapped();
    });
    header->addSubview(save);
    saveButton_ = save;

    dateLabel_ = std::make_shared<UILabel>(CGRectMake(20, CGRectGetMaxY(header->frame()) + 30, width - 40, 50));
    dateLabel_->setBackgroundColor(UIColor::whiteColor());
    dateLabel_->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    dateLabel_->setTextAlignment(NSTextAlignment::Center);
    dateLabel_->layer()->setCornerRadius(5);
    dateLabel_->setTextColor(AppConstants::app_theme_color());
    // A border of 1 fills a layer that is 1 high, so it appears as a thin grey line at y 49 of the
    // 50-high label.
    auto rule = CALayer::layer();
    rule->setBorderWidth(1);
    rule->setFrame(CGRectMake(-1, dateLabel_->frame().size.height - 1, dateLabel_->frame().size.width, 1));
    rule->setBorderColor(UIColor::colorWithRed(205.0 / 255, 205.0 / 255, 205.0 / 255, 1));
    dateLabel_->layer()->addSublayer(rule);
    popupView_->addSubview(dateLabel_);

    auto picker = std::make_shared<UIDatePicker>(
        CGRectMake(20, CGRectGetMaxY(dateLabel_->frame()) + 20, dateLabel_->frame().size.width, 200));
    picker->setBackgroundColor(UIColor::whiteColor());
    picker->layer()->setCornerRadius(5);
    // The cast gives null for a sender that is not a date picker, and dateFired() ignores null.
    picker->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto popup = weak.lock()) popup->dateFired(std::dynamic_pointer_cast<UIDatePicker>(sender));
    });
    picker->setDate(date_);
    DateSheetStyle::styleDateWheels(*picker);
    popupView_->addSubview(picker);
    datePicker_ = picker;

    // The text is read back from the wheel once it has been set and styled, so the label starts
    // with the date the wheel really holds.
    dateLabel_->setText(ZVDateTimeUtils::stringFromDate(picker->date()));
}

void ZVDatePickerView2::dateFired(const std::shared_ptr<UIDatePicker>& picker) {
    if (!picker) return;
    date_ = picker->date();
    dateLabel_->setText(ZVDateTimeUtils::stringFromDate(date_));
}

void ZVDatePickerView2::saveButtonTapped() {
    // The delegate hears of the date before the sheet starts to close; if it is already gone, the
    // sheet just closes.
    if (auto delegate = this->delegate()) delegate->didSelectedDate(date_);
    closeView();
}

void ZVDatePickerView2::cancelButtonTapped() { closeView(); }

void ZVDatePickerView2::openWithAnimation() {
    auto panel = popupView_;
    // The panel starts at 0.4 of its size around the middle of the sheet and springs back to full
    // size in half a second. The block captures the panel and not the sheet.
    panel->setTransform(CGAffineTransformScale(panel->transform(), 0.4, 0.4));
    panel->setCenter(CGPointMake(frame().size.width / 2, frame().size.height / 2));
    UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
                                [panel] { panel->setTransform(CGAffineTransformIdentity); }, nullptr);
}

// The sheet passes itself as the second argument too, as it has no separate backdrop view.
void ZVDatePickerView2::closeView() { PopupAnimator::closeStandard(shared_from_this(), shared_from_this(), popupView_); }
