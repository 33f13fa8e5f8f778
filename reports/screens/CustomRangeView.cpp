/*
 * Builds and runs a pop-up in which the user picks two dates. create() makes the view, fills both
 * dates, builds the card and starts the opening animation, in that order. From then on the wheels'
 * handlers write fromDate_, toDate_ and the rows' labels, and "Done" passes both dates to the
 * delegate before the view closes. Tapping a row changes which wheel is shown and leaves the dates
 * alone.
 */
#include "reports/screens/CustomRangeView.h"

#include <cmath>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

namespace {
constexpr CGFloat kCardHeight = 350;
}

std::shared_ptr<CustomRangeView> CustomRangeView::create(CGRect frame) {
    const auto place = AppConstants::popupPlacement(frame);
    auto view = std::make_shared<CustomRangeView>(Token{}, place.frame);
    // One reading of the clock serves both dates, so an untouched pop-up hands on the same instant
    // twice. build() and saveButtonTapped() dereference both dates and rely on these defaults.
    const NSDate now = NSDate::date();
    if (!view->fromDate_) view->fromDate_ = now;
    if (!view->toDate_) view->toDate_ = now;
    view->build(place.area);
    view->openInAnimation();
    return view;
}

CustomRangeView::CustomRangeView(Token, CGRect frame) : UIView(frame) {}

// Uses shared_from_this(), so a shared_ptr must already own the view; that is why create() calls
// it and the constructor does not.
void CustomRangeView::build(CGRect area) {
    // The card on the opener's page; the dimming over the whole window.
    const CGRect card =
        CGRectMake(area.origin.x + 20, AppConstants::statusBarHeight() + 50, area.size.width - 40, kCardHeight);
    popupView_ = ReportScreenStyle::popupCard(card, 5, 0.25);
    addSubview(popupView_);

    const CGFloat cardWidth = popupView_->bounds().size.width;
    // The controls inside this view keep these handlers, so a strong pointer here would form a
    // cycle and the closed view would stay alive.
    std::weak_ptr<CustomRangeView> weak = std::static_pointer_cast<CustomRangeView>(shared_from_this());
    auto bar = ReportScreenStyle::popupTitleBar(CGRectMake(0, 0, cardWidth, 50), 0, "Select Date", "Done", 65, 5);
    bar.done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    doneButton_ = bar.done;
    popupView_->addSubview(bar.bar);

    // The From row sets its date larger than its caption and the To row the
    // other way round: the rows differ on purpose, not by a slip.
    fromDateView_ = dateRow(70, "From Date", 17, 20, fromDateLabel_);
    toDateView_ = dateRow(140, "To Date", 20, 17, toDateLabel_);
    // The From row starts as the active one: this row is dimmed and its wheel hidden, the same
    // state that fromViewTapped() sets.
    toDateView_->setAlpha(0.5);
    fromDateView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto self = weak.lock()) self->fromViewTapped();
    }));
    toDateView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto self = weak.lock()) self->toViewTapped();
    }));
    // The wheels get their handlers after their first date is set, so the starting texts are
    // written here.
    fromDateLabel_->setText(ZVDateTimeUtils::stringFromDate(*fromDate_));
    toDateLabel_->setText(ZVDateTimeUtils::stringFromDate(*toDate_));

    fromDatePickerView_ = wheel(cardWidth - 30, *fromDate_);
    fromDatePickerView_->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto self = weak.lock()) self->fromDateChanged(std::dynamic_pointer_cast<UIDatePicker>(sender));
    });
    toDatePickerView_ = wheel(cardWidth - 30, *toDate_);
    toDatePickerView_->setHidden(true);
    toDatePickerView_->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto self = weak.lock()) self->toDateChanged(std::dynamic_pointer_cast<UIDatePicker>(sender));
    });
}

// Makes one row and hands its date label back through `dateLabel`. popupView_ must exist, as it
// gives the width: a card 335 wide gives a row of 305, with the caption from 15 to 137.5 and the
// date from 152.5 to 275.
std::shared_ptr<UIView> CustomRangeView::dateRow(CGFloat y, const std::string& caption, CGFloat captionSize,
                                                 CGFloat dateSize, std::shared_ptr<UILabel>& dateLabel) {
    const CGFloat w = popupView_->bounds().size.width - 30;
    auto row = std::make_shared<UIView>(CGRectMake(15, y, w, 50));
    row->setBackgroundColor(UIColor::whiteColor());
    row->layer()->setCornerRadius(5);
    auto title = ReportScreenStyle::label(CGRectMake(15, 0, w * 0.5 - 30, 50), caption, captionSize);
    title->setTextColor(AppConstants::app_tablecell_text_color());
    row->addSubview(title);
    dateLabel = ReportScreenStyle::label(CGRectMake(w * 0.5, 0, w * 0.5 - 30, 50), "", dateSize);
    dateLabel->setTextColor(AppConstants::app_theme_color());
    dateLabel->setTextAlignment(NSTextAlignment::Right);
    dateLabel->setAdjustsFontSizeToFitWidth(true);
    row->addSubview(dateLabel);
    popupView_->addSubview(row);
    return row;
}

// Both wheels take the same place on the card, so one of them has to be hidden while the other is
// used.
std::shared_ptr<UIDatePicker> CustomRangeView::wheel(CGFloat width, NSDate date) {
    auto picker = std::make_shared<UIDatePicker>(CGRectMake(15, 210, width, 150));
    picker->setDatePickerMode(UIDatePickerModeDate);
    picker->setPreferredDatePickerStyle(UIDatePickerStyleWheels);
    picker->setDate(date);
    popupView_->addSubview(picker);
    return picker;
}

void CustomRangeView::openInAnimation() {
    popupView_->setTransform(CGAffineTransformScale(popupView_->transform(), 0.4, 0.4));
    popupView_->setAlpha(0);
    setBackgroundColor(UIColor::clearColor());
    // The blocks hold the card strongly and the view weakly, so a running animation does not keep
    // a removed view alive.
    auto card = popupView_;
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(0.5, 0, 0.8, 0.5, 0, [weak, card] {
        card->setAlpha(1);
        card->setTransform(CGAffineTransformIdentity);
        if (auto self = weak.lock()) self->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
    }, [weak](bool) {
        if (auto self = weak.lock()) {
            const CGSize size = self->bounds().size;
            self->setFrame(CGRectMake(0, 0, size.width, size.height));
        }
    });
}

// The delegate hears the dates before the closing starts; if it is gone, the pop-up still closes.
void CustomRangeView::saveButtonTapped() {
    if (auto observer = delegate.lock()) observer->didSaveDateFrom(*fromDate_, *toDate_);
    closeView();
}

void CustomRangeView::cancelButtonTapped() {
    if (auto observer = delegate.lock()) observer->didCancelBtnTapped();
    closeView();
}

void CustomRangeView::fromViewTapped() {
    fromDatePickerView_->setHidden(false);
    toDatePickerView_->setHidden(true);
    fromDateView_->setAlpha(1);
    toDateView_->setAlpha(0.5);
}

void CustomRangeView::toViewTapped() {
    fromDatePickerView_->setHidden(true);
    toDatePickerView_->setHidden(false);
    fromDateView_->setAlpha(0.5);
    toDateView_->setAlpha(1);
}

void CustomRangeView::fromDateChanged(const std::shared_ptr<UIDatePicker>& picker) {
    // The dynamic cast in the handler gives null for a sender that is not a date picker; the old
    // date and its text then stay.
    if (!picker) return;
    fromDate_ = picker->date();
    fromDateLabel_->setText(ZVDateTimeUtils::stringFromDate(*fromDate_));
}

void CustomRangeView::toDateChanged(const std::shared_ptr<UIDatePicker>& picker) {
    if (!picker) return;
    toDate_ = picker->date();
    toDateLabel_->setText(ZVDateTimeUtils::stringFromDate(*toDate_));
}

// This view carries the dimming itself, so it is passed twice, where ExportMileageListView passes
// its separate bgView_ second.
void CustomRangeView::closeView() { PopupAnimator::closeStandard(shared_from_this(), shared_from_this(), popupView_); }
