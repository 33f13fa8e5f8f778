/*
 * Lets the user walk through report periods with two arrows around a date label. Both arrows go
 * through step, which moves selectedDate_ by the current filter type, refreshes the right arrow
 * and the label, and then tells the delegate. The period arithmetic and the label text come from
 * ReportPeriodKind, so this view holds only the date and the type. setFilterType refreshes the
 * same two controls but does not notify.
 */
#include "reports/screens/HistoryDateFilterView.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "reports/screens/ReportScreenStyle.h"
#include "store/ZVDateTimeUtils.h"
#include "trips/history/HistoryConstants.h"

std::shared_ptr<HistoryDateFilterView> HistoryDateFilterView::create(CGRect frame) {
    auto view = std::make_shared<HistoryDateFilterView>(Token{}, frame);
    view->build();
    return view;
}

HistoryDateFilterView::HistoryDateFilterView(Token, CGRect frame) : UIView(frame), selectedDate_(NSDate::date()) {}

void HistoryDateFilterView::build() {
    const CGSize size = bounds().size;
    setBackgroundColor(UIColor::whiteColor());
    ReportScreenStyle::setSoftShadow(*this);
    std::weak_ptr<HistoryDateFilterView> weak = std::static_pointer_cast<HistoryDateFilterView>(shared_from_this());

    // In a strip 320 wide the label spans x = 105 to 215, the left arrow 45 to 105 and the right
    // arrow 215 to 275. The three need at least 230 points.
    dateLabel_ = ReportScreenStyle::label(CGRectMake((size.width - 110) / 2, 0, 110, size.height),
                                          ZVDateTimeUtils::stringFromDate(selectedDate_), 17);
    dateLabel_->setTextColor(HistoryConstants::historyDarkGrayColor());
    dateLabel_->setTextAlignment(NSTextAlignment::Center);
    dateLabel_->setAdjustsFontSizeToFitWidth(true);
    dateLabel_->setUserInteractionEnabled(true);
    // A label ignores touches by default, so the recogniser depends on the interaction flag set
    // just above.
    dateLabel_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto self = weak.lock()) self->dateLabelTapped();
    }));
    addSubview(dateLabel_);

    const CGRect label = dateLabel_->frame();
    leftButton_ = std::make_shared<UIButton>(CGRectMake(label.origin.x - 60, label.origin.y, 60, size.height));
    leftButton_->setImage(UIImage::imageNamed("r_previous"), UIControlStateNormal);
    leftButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->leftButtonTapped();
    });
    addSubview(leftButton_);
    rightButton_ = std::make_shared<UIButton>(CGRectMake(CGRectGetMaxX(label), label.origin.y, 60, size.height));
    rightButton_->setImage(UIImage::imageNamed("r_next"), UIControlStateNormal);
    rightButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->rightButtonTapped();
    });
    addSubview(rightButton_);
}

void HistoryDateFilterView::setFilterType(const std::string& filterType) {
    filterType_ = filterType;
    checkRightBtnEnabled();
    updateLabel();
}

void HistoryDateFilterView::leftButtonTapped() { step(-1); }

void HistoryDateFilterView::rightButtonTapped() { step(+1); }

void HistoryDateFilterView::step(int n) {
    // Does not test the forward limit itself; that rests on the right arrow being disabled by
    // checkRightBtnEnabled.
    selectedDate_ = ReportPeriodKind::step(selectedDate_, filterType_, n);
    checkRightBtnEnabled();
    updateLabel();
    // Told last, so a listener that looks at this view finds the new date and label in place.
    if (auto listener = delegate()) listener->didDateChanged(selectedDate_);
}

void HistoryDateFilterView::dateLabelTapped() {
    if (auto listener = delegate()) listener->didDateTapped();
}

void HistoryDateFilterView::checkRightBtnEnabled() {
    rightButton_->setEnabled(ReportPeriodKind::canStepForward(selectedDate_, filterType_));
}

void HistoryDateFilterView::updateLabel() {
    // When there is no label for the filter type, the former text stays.
    if (auto text = ReportPeriodKind::label(selectedDate_, filterType_)) dateLabel_->setText(*text);
}
