/*
 * Builds a white card of four caption-and-amount rows and fills in the amounts. create makes the
 * view and runs build once, which tags each amount label by its row. Later the owner hands over a
 * summary with setMainViewData_ and calls updateTableDetails, which finds the labels again through
 * those tags; setting the summary alone changes nothing on screen.
 */
#include "trips/screen/MainTableView.h"

#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CATransition.h"
#include "platform/ui/UIImageView.h"
#include "shell/controls/CountingLabel.h"
#include "store/AppConstants.h"
#include "store/MainViewData.h"
#include "store/ZVCurrencyList.h"
#include "store/ZVMetricConvertor.h"
#include "trips/maps/PlaceContainerView.h"

std::shared_ptr<MainTableView> MainTableView::create(CGRect frame) {
    auto view = std::make_shared<MainTableView>(Token{}, frame);
    view->build();
    return view;
}

// make_shared needs a public constructor; the Token parameter, whose type is private, steers
// outside code to create, so that build has run before the view is used.
MainTableView::MainTableView(Token, CGRect frame) : UIView(frame) {}

void MainTableView::build() {
    rowTexts_ = {"Distance Driven", "Deductions", "Expenses", "Total"};
    rowIcons_ = {"pie_milesDriven", "pie_deduction", "pie_expenses", "pie_total"};
    // A frame 390 wide gives a card 360 wide, with the titles from 55 to 180 and the amounts from
    // 180 to 345.
    const CGFloat width = bounds().size.width - 30;
    card_ = std::make_shared<UIView>(CGRectMake(15, 0, width, 4 * kRowHeight));
    card_->setBackgroundColor(UIColor::whiteColor());
    setCardShadow(*card_);
    addSubview(card_);
    for (std::size_t i = 0; i < rowTexts_.size(); ++i) {
        const CGFloat top = kRowHeight * static_cast<CGFloat>(i);
        auto icon = std::make_shared<UIImageView>(CGRectMake(0, top, 55, kRowHeight));
        icon->setImage(UIImage::imageNamed(rowIcons_[i]));
        icon->setContentMode(UIViewContentModeCenter);
        icon->setAlpha(0.8);
        card_->addSubview(icon);

        auto title = std::make_shared<UILabel>(CGRectMake(55, top, width / 2 - 55, kRowHeight));
        title->setText(rowTexts_[i]);
        title->setTextColor(AppConstants::app_tablecell_text_color());
        title->setFont(UIFont::fontWithName("Avenir-Medium", 17));
        title->setTextAlignment(NSTextAlignment::Left);
        card_->addSubview(title);

        auto detail = std::make_shared<CountingLabel>(CGRectMake(width / 2, top, width / 2 - 15, kRowHeight));
        detail->setTag(kDetailTag + static_cast<long>(i));
        detail->setFont(UIFont::fontWithName("Avenir-Medium", 17));
        detail->setTextAlignment(NSTextAlignment::Right);
        // Stands until the first updateTableDetails; row 0 is a distance and so carries the unit.
        detail->setText(i == 0 ? stringWithFormat("0.0 %@", ZVMetricConvertor::unitText()) : "0.0");
        if (i != 0) detail->setTextColor(AppConstants::app_tablecell_detail_text_color());
        detail->layer()->addAnimation(CATransition::fade(0.5, kCAMediaTimingFunctionLinear), kCATransition);
        card_->addSubview(detail);
        currentDetailLabel_ = detail;

        auto separator = std::make_shared<UIView>(CGRectMake(60, 49.67 * static_cast<CGFloat>(i), width - 60, 0.33));
        separator->setBackgroundColor(AppConstants::app_seperator_color());
        card_->addSubview(separator);
    }
}

// Null when no CountingLabel carries the tag; updateTableDetails asks only for rows 0 to 3, which
// build has made.
std::shared_ptr<CountingLabel> MainTableView::detailLabel(long row) const {
    return std::dynamic_pointer_cast<CountingLabel>(card_->viewWithTag(kDetailTag + row));
}

void MainTableView::updateTableDetails() {
    // A default-built summary stands in when none is set. data may refer to it, so it must live as
    // long as data does.
    const MainViewData none;
    const MainViewData& data = mainViewData_m ? *mainViewData_m : none;
    const double meters = data.meters_ ? data.meters_->doubleValue() : 0;
    detailLabel(0)->setText(
        stringWithFormat("%0.1f %@", ZVMetricConvertor::getMetersConverted(meters), ZVMetricConvertor::unitText()));
    const std::string symbol = ZVCurrencyList::currentCurrencySymbol();
    // The order follows rows 1 to 3, and row - 1 skips the distance row: row 3, the total, reads
    // totalExpense_ at index 2.
    const double amounts[] = {data.deductions_, data.tripExpenses_, data.totalExpense_};
    for (long row = 1; row <= 3; ++row)
        detailLabel(row)->setText(stringWithFormat("%@ %0.2f", symbol, amounts[row - 1]));
}

void MainTableView::setLabelWithAnimation(const std::shared_ptr<CountingLabel>& label, double number) {
    if (!label) return;
    label->setFormat("%0.2f");
    // For 200 it counts from 140 to 200; for 0 both ends are 0.
    label->countFrom(0.7 * number, number, 0.3);
}
