/*
 * Draws one trip as a card in the history list. The registered nib factory creates the cell and
 * wakes it, which builds the subviews, styles them and hides the two marks. From then on
 * layoutSubviews places everything from the cell's current width, and updateCellView fills the
 * same views for whichever trip the row shows. Because a cell is reused, filling it sets empty
 * texts, cleared icons and hidden marks as deliberately as real values.
 */
#include "reports/screens/CustomMinimalTableViewCell.h"

#include <cstdio>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "reports/ReportFormats.h"
#include "shell/controls/MileageTypeColors.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/controls/MileConstants.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/TripVehicleShown.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/rates/MileageRateProcess.h"

namespace {
constexpr CGFloat kCardInset = 10;
// The left edge of the card's column of texts, and the side of the round marks.
constexpr CGFloat kColumn = 12;
constexpr CGFloat kMarkSide = 22;

// The label is added to the card here and also returned, so that the cell can keep it and later
// place and fill it.
std::shared_ptr<UILabel> cardLabel(UIView& card, CGRect frame, CGFloat size,
                                   std::shared_ptr<UIColor> color = AppConstants::app_tablecell_text_color()) {
    auto label = ReportScreenStyle::label(frame, "", size);
    label->setTextColor(std::move(color));
    card.addSubview(label);
    return label;
}

std::shared_ptr<UIButton> cardButton(UIView& card, CGRect frame) {
    auto button = std::make_shared<UIButton>(frame);
    card.addSubview(button);
    return button;
}

std::shared_ptr<UIImageView> mark(UIView& card, CGRect frame, const char* image) {
    auto view = std::make_shared<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(image));
    view->setBackgroundColor(AppConstants::app_theme_color_light());
    // Half the width makes a circle only while the frame is square; layOutCard keeps both sides at
    // kMarkSide, so the radius set here stays right.
    view->layer()->setCornerRadius(frame.size.width / 2);
    card.addSubview(view);
    return view;
}

double metersOf(const TripData& trip) { return trip.meters_ ? trip.meters_->doubleValue() : 0; }
}  // namespace

// Creates no subviews, so awakeFromNib must run before the cell is laid out or filled.
CustomMinimalTableViewCell::CustomMinimalTableViewCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {}

void registerCustomMinimalTableViewCellNib() {
    // Makes repeated calls harmless: a name already registered keeps its factory.
    if (NibRegistry::hasNib("CustomMinimalTableViewCell")) return;
    NibRegistry::registerNib("CustomMinimalTableViewCell", [](UIResponder*) {
        auto cell = std::make_shared<CustomMinimalTableViewCell>("kCustomHistoryCell");
        // Woken by hand because the factory makes the cell in code; without this call its subviews
        // would be null.
        cell->awakeFromNib();
        return NibRegistry::Objects{cell};
    });
}

void CustomMinimalTableViewCell::build() {
    // Made as wide as the application's screen; laid out again at the list's width.
    setFrame(CGRectMake(0, 0, AppConstants::appScreenWidth(), kHeight));
    setBackgroundColor(UIColor::clearColor());
    // contentView_ is the white card, distinct from the base cell's contentView(), which holds it.
    // The cell itself is clear, so the list shows around the card.
    contentView_ = std::make_shared<UIView>(CGRectZero);
    contentView_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(contentView_);
    UIView& card = *contentView_;

    triangleView_ = std::make_shared<UIView>(CGRectMake(0, 0, 25, 25));
    card.addSubview(triangleView_);
    categoryBtn_ = cardButton(card, CGRectZero);
    categoryBtn_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    amountLbl_ = cardLabel(card, CGRectZero, 24, AppConstants::app_theme_color());
    amountLbl_->setTextAlignment(NSTextAlignment::Right);
    dateBtn_ = cardButton(card, CGRectZero);
    dateBtn_->setTitleColor(AppConstants::app_title_gray_color(), UIControlStateNormal);
    dateBtn_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    distanceLbl_ = cardLabel(card, CGRectZero, 16);
    distanceLbl_->setTextAlignment(NSTextAlignment::Right);
    unitLbl_ = cardLabel(card, CGRectZero, 14, AppConstants::app_title_gray_color());
    fromTimeLbl_ = cardLabel(card, CGRectZero, 14, AppConstants::app_title_gray_color());
    fromAddressLbl_ = cardLabel(card, CGRectZero, 14);
    toTimeLbl_ = cardLabel(card, CGRectZero, 14, AppConstants::app_title_gray_color());
    toAddressLbl_ = cardLabel(card, CGRectZero, 14);
    vehicleBtn_ = cardButton(card, CGRectZero);
    vehicleLabel_ = cardLabel(card, CGRectZero, 14);
    expenseView_ = mark(card, CGRectMake(0, 0, kMarkSide, kMarkSide), "r_expense_mark");
    imageReceiptView_ = mark(card, CGRectMake(0, 0, kMarkSide, kMarkSide), "r_receipt_mark");
    // Most views start with an empty frame and get their place here, which relies on the cell's
    // own frame having been set at the top.
    layOutCard();
}

void CustomMinimalTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    layOutCard();
}

// The history card's places: the purpose, the date, the times and the vehicle
// start down one column at the left; the figures and the marks keep to the right.
void CustomMinimalTableViewCell::layOutCard() {
    // The width left between the two side insets: a cell 320 wide gives a card 300 wide.
    const CGFloat w = bounds().size.width - 2 * kCardInset;
    // A cell no wider than its insets keeps its former frames.
    if (w <= 0) return;
    contentView_->setFrame(CGRectMake(kCardInset, 6, w, kHeight - 12));
    // Ends 10 points before the amount begins. On a card 300 wide it runs from 22 to 140, and the
    // amount from 150 to 288, so a long purpose does not run under the figure.
    categoryBtn_->setFrame(CGRectMake(kColumn + 10, 8, w - kColumn - 10 - 160, 30));
    amountLbl_->setFrame(CGRectMake(w - 150, 8, 138, 32));
    dateBtn_->setFrame(CGRectMake(kColumn, 44, 150, 26));
    distanceLbl_->setFrame(CGRectMake(w - 150, 44, 110, 26));
    unitLbl_->setFrame(CGRectMake(w - 36, 46, 28, 24));
    fromTimeLbl_->setFrame(CGRectMake(kColumn, 76, 74, 22));
    fromAddressLbl_->setFrame(CGRectMake(kColumn + 78, 76, w - kColumn - 78 - 12, 22));
    toTimeLbl_->setFrame(CGRectMake(kColumn, 100, 74, 22));
    toAddressLbl_->setFrame(CGRectMake(kColumn + 78, 100, w - kColumn - 78 - 12, 22));
    // The card is kHeight - 12 high, and the last row starts 40 above its lower edge, so that row
    // follows a change of kHeight while the rows above stay put.
    const CGFloat bottom = kHeight - 12 - 40;
    vehicleBtn_->setFrame(CGRectMake(kColumn - 4, bottom, 40, 34));
    // Stops short of the marks: on a card 300 wide the name ends at 226, the expense mark starts
    // at 238 and the receipt mark at 266.
    vehicleLabel_->setFrame(CGRectMake(kColumn + 40, bottom + 5, w - kColumn - 40 - 2 * kMarkSide - 30, 24));
    expenseView_->setFrame(CGRectMake(w - 12 - 2 * kMarkSide - 6, bottom + 6, kMarkSide, kMarkSide));
    imageReceiptView_->setFrame(CGRectMake(w - 12 - kMarkSide, bottom + 6, kMarkSide, kMarkSide));
}

void CustomMinimalTableViewCell::awakeFromNib() {
    // Must come first, as everything below works on the views it creates.
    build();
    // updateCellView looks up the trip's two places through this, so it has to exist before the
    // first trip is shown.
    tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    contentView_->layer()->setCornerRadius(7);
    ReportScreenStyle::setSoftShadow(*contentView_);
    // Both marks stay hidden until updateCellView finds a reason to show them.
    expenseView_->setHidden(true);
    imageReceiptView_->setHidden(true);
    // The same radius as the card's, with clipping on, so the corner mark follows the card's
    // rounded corner instead of sticking out of it.
    triangleView_->layer()->setCornerRadius(7);
    triangleView_->setClipsToBounds(true);
    triangleShapeLayer_ = drawTriangle(CGRectMake(0, 0, 25, 25));
    triangleView_->addSubview(triangleShapeLayer_);
    // Replaces the fill drawTriangle gave; setMileageType changes it again for each trip.
    triangleShapeLayer_->setFillColor(MileConstants::businessStripColor());
    categoryBtn_->titleLabel()->setFont(ReportScreenStyle::avenir(18));
    amountLbl_->setFont(ReportScreenStyle::avenir(24));
    dateBtn_->titleLabel()->setFont(ReportScreenStyle::avenir(16));
    distanceLbl_->setFont(ReportScreenStyle::avenir(16));
    unitLbl_->setFont(ReportScreenStyle::avenir(14));
    for (const auto& label : {fromTimeLbl_, toTimeLbl_, fromAddressLbl_, toAddressLbl_})
        label->setFont(ReportScreenStyle::avenir(14));
}

std::shared_ptr<CornerMarkView> CustomMinimalTableViewCell::drawTriangle(CGRect rect) {
    auto shape = std::make_shared<CornerMarkView>(rect);
    // Not opaque, so the part of the square outside the mark lets the card show through.
    shape->setOpaque(false);
    shape->setFillColor(UIColor::colorWithRed(0.02, 0.75, 0.96, 1));
    return shape;
}

// Only the observer is kept; the row is ignored here and reaches the cell through setTags.
void CustomMinimalTableViewCell::rowNum(long, std::shared_ptr<void> observer) { observer_ = observer; }

// The trip plays no part in the tags, so this form just forwards the row.
void CustomMinimalTableViewCell::setTags(long row, const std::shared_ptr<TripDataEx>&) { setTags(row); }

// Each tag carries both the view's kind and its row: row 7 gives 1007 for the purpose, 2007 for
// the date and 3007 for the vehicle. Code that reads tags must subtract the same offsets, and the
// ranges stay apart only for rows below 1000.
void CustomMinimalTableViewCell::setTags(long row) {
    categoryBtn_->setTag(row + 1000);
    dateBtn_->setTag(row + 2000);
    vehicleBtn_->setTag(row + 3000);
    imageReceiptView_->setTag(row + 5000);
    expenseView_->setTag(row + 6000);
}

void CustomMinimalTableViewCell::updateCellView(const std::shared_ptr<TripDataEx>& trip) {
    // Without a trip record nothing is touched, so the cell keeps what it showed before.
    if (!trip || !trip->tData_) return;
    const TripData& d = *trip->tData_;
    const std::string symbol = report_format::currencySymbol();
    const double display = ZVMetricConvertor::getMetersConverted(metersOf(d));
    // Deductions are always priced on miles, whatever the unit shown.
    const double miles = ZVMetricConvertor::getMiles(metersOf(d));
    const double deduction = MileageRateProcess::calculateDeductionFrom(miles, d.mileageRate_, d.startDate_);
    auto origin = tripDBInterface_->getPlaceData(d.origin_id_);
    auto destination = tripDBInterface_->getPlaceData(d.dest_id_);

    auto tracked = AppCentral::instance().getAutoTrackedTrip();
    // While the trip is the one being tracked automatically, matched by id, this text stands in
    // for both type and purpose; the empty purpose makes setMileageType use it as the title.
    if (tracked && tracked->tData_ && tracked->tData_->t_id_ == d.t_id_)
        setMileageType("Pending...", "");
    else
        setMileageType(d.mileageRate_, d.tripName_);

    char distance[32];
    // One decimal, as in ShownFigures::kDistanceDecimals. The two must change together, or totals
    // summed from ShownFigures would no longer match the cards.
    std::snprintf(distance, sizeof distance, "%0.1f", display);
    // A missing date sets an empty title rather than skipping the call, since a reused cell would
    // otherwise keep the previous trip's date. The times and addresses below follow the same rule.
    dateBtn_->setTitle(d.startDate_ ? ZVDateTimeUtils::stringFromDate(*d.startDate_) : "", UIControlStateNormal);
    amountLbl_->setText(report_format::amount(symbol, deduction));
    distanceLbl_->setText(distance);
    unitLbl_->setText(ZVMetricConvertor::unitText());
    fromTimeLbl_->setText(d.startDate_ ? ZVDateTimeUtils::timeStringFromDate(*d.startDate_) : "");
    toTimeLbl_->setText(d.endDate_ ? ZVDateTimeUtils::timeStringFromDate(*d.endDate_) : "");
    fromAddressLbl_->setText(origin ? origin->address_ : "");
    toAddressLbl_->setText(destination ? destination->address_ : "");
    const auto vehicle = tripVehicleShown(trip->vehicleData_);
    vehicleLabel_->setText(vehicle.name);
    // The null image clears an icon left by the trip shown before.
    vehicleBtn_->setImage(vehicle.icon ? UIImage::imageNamed(*vehicle.icon) : nullptr, UIControlStateNormal);

    // A missing total counts like zero and hides the mark.
    expenseView_->setHidden(!(d.totalExpense_ && d.totalExpense_->doubleValue() > 0));
    bool receipt = false;
    // One expense with a receipt image name is enough, so the search stops at the first; null
    // entries are passed over.
    for (const auto& expense : trip->expenseDataList_) {
        if (expense && !expense->imageReceiptName_.empty()) {
            receipt = true;
            break;
        }
    }
    imageReceiptView_->setHidden(!receipt);
}

// The colours follow the type even when the purpose replaces it as the title: "Business" with
// "Client visit" shows "Client visit" in the colours of "Business", and with an empty purpose it
// shows "Business".
void CustomMinimalTableViewCell::setMileageType(const std::string& type, const std::string& purpose) {
    categoryBtn_->setTitleColor(MileageTypeColors::textColor(type), UIControlStateNormal);
    triangleShapeLayer_->setFillColor(MileageTypeColors::stripColor(type));
    categoryBtn_->setTitle(purpose.empty() ? type : purpose, UIControlStateNormal);
}

void CustomMinimalTableViewCell::showHideMileageLabel(bool hide) { categoryBtn_->setHidden(hide); }

void CustomMinimalTableViewCell::showHideVehicleImage(bool hide) { categoryBtn_->setHidden(hide); }

// Takes whatever width is offered but always answers the fixed height that layOutCard's rows are
// measured against.
CGSize CustomMinimalTableViewCell::sizeThatFits(CGSize size) const { return CGSizeMake(size.width, kHeight); }
