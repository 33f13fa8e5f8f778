/*
 * Fills one row of the history list and passes its button taps on. awakeFromNib must run first, as
 * it makes the store access that updateCellView reads places through. The list then gives the row
 * number and the observer through rowNum or setTags, and the trip through updateCellView. Each
 * control carries the row number in its tag, shifted by an offset of its own. A tap handler hands
 * its offset to report, which takes it off again and tells the observer the plain row.
 */
#include "trips/history/SwipeTableViewCell.h"

#include "platform/foundation/Decimal.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/controls/MileConstants.h"
#include "shell/controls/MileageTypeColors.h"
#include "shell/loaders/ActivityIndicatorWidget.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/TripVehicleShown.h"
#include "store/ZVCurrencyList.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/rates/MileageRateProcess.h"
#include "trips/history/HistoryConstants.h"

namespace {
// True when this trip is the one being recorded now. The trips are matched by id, so a fresh copy
// read from the store still counts. With no recorded trip, or either trip's data missing, the
// answer is false.
bool isRecorded(const TripDataEx& trip) {
    auto tracked = AppCentral::instance().getAutoTrackedTrip();
    return tracked && tracked->tData_ && trip.tData_ && tracked->tData_->t_id_ == trip.tData_->t_id_;
}

// A place that is not found gives an empty label, which also clears the text of the trip shown
// before.
std::string addressOf(const std::shared_ptr<PlaceData>& place) { return place ? place->address_ : ""; }
}  // namespace

SwipeTableViewCell::SwipeTableViewCell() : SwipeStatesCell(kIdentifier) {}

void SwipeTableViewCell::awakeFromNib() {
    tripDBInterface_ = std::make_shared<TripDataDBInterface>();
    // The marks stay hidden until a trip calls for them: the in-progress view through
    // showInProgress, the receipt and expense marks through updateCellView.
    inProgressView_->setHidden(true);
    imageReceiptView_->setHidden(true);
    expenseView_->setHidden(true);
    triangleView_->setFillColor(MileConstants::businessStripColor());
    startAnimating();
}

// Leaves the in-progress view as it is; the overload of setTags that takes a trip sets it.
void SwipeTableViewCell::rowNum(long row, std::weak_ptr<HistoryViewControllerObserver> observer) {
    observer_ = std::move(observer);
    setTags(row);
}

void SwipeTableViewCell::setTags(long row, const std::shared_ptr<TripDataEx>& trip) {
    // Set on every call, so a row that showed the recorded trip loses the mark when it is given
    // another one. A null trip hides it too.
    showInProgress(trip && isRecorded(*trip));
    setTags(row);
}

void SwipeTableViewCell::setTags(long row) {
    // Row 7 gives the category button tag 1007 and the vehicle button tag 3007. These tags must be
    // renewed whenever the row's number changes, or a tap would report the old row.
    categoryBtn_->setTag(row + kCategoryTag);
    dateBtn_->setTag(row + kDateTag);
    vehicleBtn_->setTag(row + kVehicleTag);
    deleteBtn_->setTag(row + kDeleteTag);
    imageReceiptView_->setTag(row + kReceiptTag);
    expenseView_->setTag(row + kExpenseTag);
}

void SwipeTableViewCell::showInProgress(bool shown) { inProgressView_->setHidden(!shown); }

void SwipeTableViewCell::showHideMileageLabel(bool hidden) { categoryBtn_->setHidden(hidden); }

void SwipeTableViewCell::updateCellView(const std::shared_ptr<TripDataEx>& trip) {
    // Without trip data the row keeps what it showed before.
    if (!trip || !trip->tData_) return;
    const TripData& data = *trip->tData_;
    // A trip with no stored distance counts as 0 metres, so its distance reads "0.0".
    const double meters = data.meters_ ? data.meters_->doubleValue() : 0;
    const double shown = ZVMetricConvertor::getMetersConverted(meters);
    // The deduction is worked out from miles, whatever unit the distance label uses; the converted
    // value in shown is for display.
    const double deduction =
        MileageRateProcess::calculateDeductionFrom(ZVMetricConvertor::getMiles(meters), data.mileageRate_, data.startDate_);
    amountLbl_->setText(stringWithFormat("%@ %0.2f", ZVCurrencyList::currentCurrencySymbol(), deduction));

    // Places as stored now: an address filled in after the list was read shows.
    fromAddressLbl_->setText(addressOf(tripDBInterface_->getPlaceData(data.origin_id_)));
    toAddressLbl_->setText(addressOf(tripDBInterface_->getPlaceData(data.dest_id_)));

    // The recorded trip shows "Pending..." in place of its type and name. The same text goes to
    // the colour lookup as the type.
    if (isRecorded(*trip))
        setMileageType("Pending...", "");
    else
        setMileageType(data.mileageRate_, data.tripName_);

    if (data.startDate_) {
        dateBtn_->setTitle(ZVDateTimeUtils::stringFromDate(*data.startDate_), UIControlStateNormal);
        fromTimeLbl_->setText(ZVDateTimeUtils::timeStringFromDate(*data.startDate_));
    }
    // A trip without an end date gets an empty end time, so no time from an earlier trip stays
    // behind.
    toTimeLbl_->setText(data.endDate_ ? ZVDateTimeUtils::timeStringFromDate(*data.endDate_) : "");
    distanceLbl_->setText(stringWithFormat("%0.1f", shown));
    unitLbl_->setText(ZVMetricConvertor::unitText());

    const auto vehicle = tripVehicleShown(trip->vehicleData_);
    // A vehicle without an icon clears the image, so the button does not keep that of the trip
    // shown before.
    vehicleBtn_->setImage(vehicle.icon ? UIImage::imageNamed(*vehicle.icon) : nullptr, UIControlStateNormal);
    vehicleBtn_->setTintColor(AppConstants::app_theme_color());
    vehicleLabel_->setText(vehicle.name);

    // The mark needs a total above zero: a missing total and a total of 0 both hide it.
    expenseView_->setHidden(!(data.totalExpense_ && *data.totalExpense_ > Decimal(0)));
    bool receipt = false;
    // One expense with a receipt image name is enough to show the mark; null entries in the list
    // are passed over.
    for (const auto& expense : trip->expenseDataList_)
        if (expense && !expense->imageReceiptName_.empty()) receipt = true;
    imageReceiptView_->setHidden(!receipt);
}

// The name wins as the title while the type decides the colours. Type "Business" with the name
// "Client visit" reads "Client visit" in the Business colours; with an empty name it reads
// "Business".
void SwipeTableViewCell::setMileageType(const std::string& type, const std::string& name) {
    categoryBtn_->setTitleColor(MileageTypeColors::textColor(type), UIControlStateNormal);
    categoryBtn_->setTitle(name.empty() ? type : name, UIControlStateNormal);
    triangleView_->setFillColor(MileageTypeColors::stripColor(type));
}

void SwipeTableViewCell::startAnimating() { activityIndicatorView_->startAnimating(); }

// Turns a control's tag back into a row: tag 3007 less kVehicleTag is row 7. The offset comes from
// the handler and is not guessed from the tag, so row 1500 still works: its category tag 2500 less
// 1000 gives 1500. Nothing is sent once the observer is gone or when the sender is null.
void SwipeTableViewCell::report(const std::shared_ptr<UIControl>& sender, long offset,
                                void (HistoryViewControllerObserver::*notify)(long)) {
    auto observer = observer_.lock();
    if (observer && sender) ((*observer).*notify)(sender->tag() - offset);
}

// Each handler must pass the same offset that setTags added for its button, otherwise the observer
// hears a wrong row.
void SwipeTableViewCell::categoryButtonTapped(const std::shared_ptr<UIControl>& sender) {
    report(sender, kCategoryTag, &HistoryViewControllerObserver::notifyMileageTypeBtnTag);
}
void SwipeTableViewCell::dateButtonTapped(const std::shared_ptr<UIControl>& sender) {
    report(sender, kDateTag, &HistoryViewControllerObserver::notifyCalendarBtnTag);
}
void SwipeTableViewCell::vehicleButtonTapped(const std::shared_ptr<UIControl>& sender) {
    report(sender, kVehicleTag, &HistoryViewControllerObserver::notifyVehicleBtnTag);
}
void SwipeTableViewCell::deleteButtonTapped(const std::shared_ptr<UIControl>& sender) {
    report(sender, kDeleteTag, &HistoryViewControllerObserver::notifyDeleteBtnTag);
}

// Takes the width offered and ignores the offered height, so each row is kHeight tall.
CGSize SwipeTableViewCell::sizeThatFits(CGSize size) const { return CGSizeMake(size.width, kHeight); }
