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
    view->layer()->setCornerRadius(frame.size.width / 2);
    card.addSubview(view);
    return view;
}

double metersOf(const TripData& trip) { return trip.meters_ ? trip.meters_->doubleValue() : 0; }
}  // namespace

CustomMinimalTableViewCell::CustomMinimalTableViewCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {}

void registerCustomMinimalTableViewCellNib() {
    if (NibRegistry::hasNib("CustomMinimalTableViewCell")) return;
    NibRegistry::registerNib("CustomMinimalTableViewCell", [](UIResponder*) {
        auto cell = std::make_shared<CustomMinimalTableViewCell>("kCustomHistoryCell");
        cell->awakeFromNib();
        return NibRegistry::Objects{cell};
    });
}

void CustomMinimalTableViewCell::build() {
    // The list is as wide as the application's screen; the card is laid out for that width.
    setFrame(CGRectMake(0, 0, AppConstants::appScreenWidth(), kHeight));
    setBackgroundColor(UIColor::clearColor());
    const CGFloat w = bounds().size.width - 2 * kCardInset;
    contentView_ = std::make_shared<UIView>(CGRectMake(kCardInset, 6, w, kHeight - 12));
    contentView_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(contentView_);
    UIView& card = *contentView_;

    triangleView_ = std::make_shared<UIView>(CGRectMake(0, 0, 25, 25));
    card.addSubview(triangleView_);
    categoryBtn_ = cardButton(card, CGRectMake(30, 6, w - 180, 28));
    amountLbl_ = cardLabel(card, CGRectMake(w - 160, 4, 150, 32), 24, AppConstants::app_theme_color());
    amountLbl_->setTextAlignment(NSTextAlignment::Right);
    dateBtn_ = cardButton(card, CGRectMake(30, 36, 150, 22));
    dateBtn_->setTitleColor(AppConstants::app_title_gray_color(), UIControlStateNormal);
    distanceLbl_ = cardLabel(card, CGRectMake(w - 160, 36, 118, 22), 16);
    distanceLbl_->setTextAlignment(NSTextAlignment::Right);
    unitLbl_ = cardLabel(card, CGRectMake(w - 38, 37, 30, 22), 14, AppConstants::app_title_gray_color());
    fromTimeLbl_ = cardLabel(card, CGRectMake(15, 66, 70, 22), 14, AppConstants::app_title_gray_color());
    fromAddressLbl_ = cardLabel(card, CGRectMake(90, 66, w - 100, 22), 14);
    toTimeLbl_ = cardLabel(card, CGRectMake(15, 92, 70, 22), 14, AppConstants::app_title_gray_color());
    toAddressLbl_ = cardLabel(card, CGRectMake(90, 92, w - 100, 22), 14);
    vehicleBtn_ = cardButton(card, CGRectMake(15, 124, 30, 30));
    vehicleLabel_ = cardLabel(card, CGRectMake(52, 128, w - 140, 22), 14);
    expenseView_ = mark(card, CGRectMake(w - 62, 128, 22, 22), "r_expense_mark");
    imageReceiptView_ = mark(card, CGRectMake(w - 34, 128, 22, 22), "r_receipt_mark");
}

void CustomMinimalTableViewCell::awakeFromNib() {
    build();
    tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    contentView_->layer()->setCornerRadius(7);
    ReportScreenStyle::setSoftShadow(*contentView_);
    expenseView_->setHidden(true);
    imageReceiptView_->setHidden(true);
    triangleView_->layer()->setCornerRadius(7);
    triangleView_->setClipsToBounds(true);
    triangleShapeLayer_ = drawTriangle(CGRectMake(0, 0, 25, 25));
    triangleView_->addSubview(triangleShapeLayer_);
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
    shape->setOpaque(false);
    shape->setFillColor(UIColor::colorWithRed(0.02, 0.75, 0.96, 1));
    return shape;
}

void CustomMinimalTableViewCell::rowNum(long, std::shared_ptr<void> observer) { observer_ = observer; }

void CustomMinimalTableViewCell::setTags(long row, const std::shared_ptr<TripDataEx>&) { setTags(row); }

void CustomMinimalTableViewCell::setTags(long row) {
    categoryBtn_->setTag(row + 1000);
    dateBtn_->setTag(row + 2000);
    vehicleBtn_->setTag(row + 3000);
    imageReceiptView_->setTag(row + 5000);
    expenseView_->setTag(row + 6000);
}

void CustomMinimalTableViewCell::updateCellView(const std::shared_ptr<TripDataEx>& trip) {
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
    if (tracked && tracked->tData_ && tracked->tData_->t_id_ == d.t_id_)
        setMileageType("Pending...", "");
    else
        setMileageType(d.mileageRate_, d.tripName_);

    char distance[32];
    std::snprintf(distance, sizeof distance, "%0.1f", display);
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
    vehicleBtn_->setImage(vehicle.icon ? UIImage::imageNamed(*vehicle.icon) : nullptr, UIControlStateNormal);

    expenseView_->setHidden(!(d.totalExpense_ && d.totalExpense_->doubleValue() > 0));
    bool receipt = false;
    for (const auto& expense : trip->expenseDataList_) {
        if (expense && !expense->imageReceiptName_.empty()) {
            receipt = true;
            break;
        }
    }
    imageReceiptView_->setHidden(!receipt);
}

void CustomMinimalTableViewCell::setMileageType(const std::string& type, const std::string& purpose) {
    categoryBtn_->setTitleColor(MileageTypeColors::textColor(type), UIControlStateNormal);
    triangleShapeLayer_->setFillColor(MileageTypeColors::stripColor(type));
    categoryBtn_->setTitle(purpose.empty() ? type : purpose, UIControlStateNormal);
}

void CustomMinimalTableViewCell::showHideMileageLabel(bool hide) { categoryBtn_->setHidden(hide); }

void CustomMinimalTableViewCell::showHideVehicleImage(bool hide) { categoryBtn_->setHidden(hide); }

CGSize CustomMinimalTableViewCell::sizeThatFits(CGSize size) const { return CGSizeMake(size.width, kHeight); }
