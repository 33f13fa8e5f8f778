/*
 * Shows one year between two arrow buttons and reports it as a pair of dates. A tap goes through
 * step(), which moves selectedDate_, refreshes the next button and then calls updateData() to
 * rewrite the label and tell the delegate. Building the view reports nothing, so an owner that
 * needs the starting period sets the delegate and calls updateYear().
 */
#include "reports/screens/DateYearView.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "reports/ReportYear.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

std::shared_ptr<DateYearView> DateYearView::create(CGRect frame) {
    auto view = std::make_shared<DateYearView>(Token{}, frame);
    // The date must be set before build(), which dereferences it for the label's text and for the
    // state of the next button.
    if (!view->selectedDate_) view->selectedDate_ = NSDate::date();
    view->build();
    return view;
}

DateYearView::DateYearView(Token, CGRect frame) : UIView(frame) {}

void DateYearView::build() {
    dateLabel_ = ReportScreenStyle::label(CGRectZero, ZVDateTimeUtils::yearStringFromDate(*selectedDate_), 17);
    dateLabel_->setTextColor(AppConstants::app_theme_color());
    dateLabel_->setTextAlignment(NSTextAlignment::Center);
    dateLabel_->setFrame(CGRectMake(0, 0, bounds().size.width, 30));
    // Measured once, at creation.
    const CGFloat width = ZVStringUtils::getRectFromLabel(dateLabel_).width + 20;
    // Centres the label and hangs the buttons on its edges. In a view 345 wide with a text 40
    // wide, the label is 60 wide at x 142.5, the left button starts at 82.5 and the right one at
    // 202.5.
    dateLabel_->setFrame(CGRectMake((bounds().size.width - width) / 2, 10, width, 30));
    addSubview(dateLabel_);

    std::weak_ptr<DateYearView> weak = std::static_pointer_cast<DateYearView>(shared_from_this());
    const CGRect label = dateLabel_->frame();
    leftButton_ = std::make_shared<UIButton>(CGRectMake(label.origin.x - 60, label.origin.y, 60, 30));
    leftButton_->setImage(UIImage::imageNamed("r_previous"), UIControlStateNormal);
    leftButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->leftButtonTapped();
    });
    addSubview(leftButton_);
    rightButton_ = std::make_shared<UIButton>(CGRectMake(CGRectGetMaxX(label), label.origin.y, 60, 30));
    rightButton_->setImage(UIImage::imageNamed("r_next"), UIControlStateNormal);
    rightButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->rightButtonTapped();
    });
    addSubview(rightButton_);
    checkRightBtnEnabled();
}

void DateYearView::leftButtonTapped() { step(-1); }

void DateYearView::rightButtonTapped() { step(+1); }

void DateYearView::step(int years) {
    selectedDate_ = ZVDateTimeUtils::addYear(years, *selectedDate_);
    checkRightBtnEnabled();
    updateData();
}

void DateYearView::updateYear() {
    if (!selectedDate_) selectedDate_ = NSDate::date();
    updateData();
}

void DateYearView::updateData() {
    dateLabel_->setText(ZVDateTimeUtils::yearStringFromDate(*selectedDate_));
    const ReportYear year = ReportYear::of(*selectedDate_);
    if (auto listener = delegate.lock()) listener->didSelectedFromDate(year.from, year.to);
}

// step() does not check the year itself; the upper limit lies in this button state, which is why
// each step refreshes it. The clock is read anew on each call, so the limit moves with the current
// year.
void DateYearView::checkRightBtnEnabled() {
    rightButton_->setEnabled(ZVDateTimeUtils::getYearNumFromDate(*selectedDate_) !=
                             ZVDateTimeUtils::getYearNumFromDate(NSDate::date()));
}
