/*
 * Turns a history row's rectangle and its trip into a popup placed beside that row. Each getter
 * returns null without a trip, works out an anchor from the rectangle and hands it to the view's
 * factory with values read from the trip. Nothing is kept between calls, and showing the returned
 * view is left to the caller.
 */
#include "trips/history/HistoryController.h"

#include "catalog/screens/HistoryVehicleListView.h"
#include "catalog/screens/MileageRateView.h"
#include "platform/ui/UIWindow.h"
#include "reports/ReportPeriodKind.h"
#include "shell/dates/ZVDateSelectionView.h"
#include "store/AppConstants.h"
#include "store/TripData.h"

namespace {
// Falls back to the current moment when the trip has no data or no start date, so the popups
// always get a date.
NSDate startOf(const TripDataEx& trip) {
    return trip.tData_ && trip.tData_->startDate_ ? *trip.tData_->startDate_ : NSDate::date();
}
}  // namespace

std::shared_ptr<MileageRateView> HistoryController::getMileageRateView(CGRect rect, CGFloat tableWidth,
                                                                       const std::shared_ptr<TripDataEx>& trip) const {
    // The rate and the name are read straight from tData_, so a trip without it gets no popup.
    if (!trip || !trip->tData_) return nullptr;
    const CGRect anchor = CGRectMake(rect.origin.x + 32, rect.origin.y + 17, tableWidth, 30);
    // Each covers the window, its card on the history's page.
    return MileageRateView::create(AppConstants::appPageFrame(), anchor, startOf(*trip), trip->tData_->mileageRate_,
                                   trip->tData_->tripName_);
}

std::shared_ptr<ZVDateSelectionView> HistoryController::getDatePickerView(CGRect rect, CGFloat,
                                                                          const std::shared_ptr<TripDataEx>& trip) const {
    if (!trip) return nullptr;
    auto view = ZVDateSelectionView::create(AppConstants::appPageFrame(), rect);
    view->setDate(startOf(*trip));
    return view;
}

std::shared_ptr<HistoryVehicleListView> HistoryController::getVehicleListView(
    CGRect rect, CGFloat, const std::shared_ptr<TripDataEx>& trip) const {
    if (!trip) return nullptr;
    // Measured from the row's bottom: a row at y 200 with height 120 puts the anchor at 265, and
    // its 40 points end 15 above the row's lower edge.
    const CGRect anchor = CGRectMake(rect.origin.x + 32, rect.origin.y + rect.size.height - 55, 42, 40);
    return HistoryVehicleListView::create(AppConstants::appPageFrame(), trip->vehicleData_, anchor);
}

bool HistoryController::canChangeSelectedDate(NSDate date, const std::string& filterType) {
    return ReportPeriodKind::canStepForward(date, filterType);
}
