/*
 * Builds a new summary from a trip: metres become miles, miles times the rate give the deduction,
 * and the expenses are added for the total.
 */
#include "tracking/rates/TripDistanceCalculator.h"

#include "store/ZVMetricConvertor.h"
#include "tracking/rates/MileageRateProcess.h"

std::shared_ptr<MainViewData> TripDistanceCalculator::calculate(const std::shared_ptr<TripDataEx>& tripDataEx) {
    if (!tripDataEx || !tripDataEx->tData_) return nullptr;
    // A reference, not a copy, so the odometer defaults below reach the caller's trip.
    TripData& trip = *tripDataEx->tData_;
    if (!trip.startOdometer_) trip.startOdometer_ = Decimal(0);
    if (!trip.endOdometer_) trip.endOdometer_ = Decimal(0);

    // The summary keeps the stored metres exactly; the money is computed in doubles.
    Decimal meters = trip.meters_.value_or(Decimal(0));
    double miles = ZVMetricConvertor::getMiles(meters.doubleValue());
    // mileageRate_ is passed as the mileage type, such as "Business", not as a number. Ten miles
    // at 0.655 give about 6.55; a type without a rate gives 0.
    double deduction = MileageRateProcess::calculateDeductionFrom(miles, trip.mileageRate_, trip.startDate_);
    double expenses = trip.totalExpense_ ? trip.totalExpense_->doubleValue() : 0.0;

    auto summary = std::make_shared<MainViewData>();
    summary->t_id_ = trip.t_id_;
    summary->meters_ = meters;
    summary->deductions_ = deduction;
    summary->tripExpenses_ = expenses;
    summary->totalExpense_ = deduction + expenses;
    summary->status_ = trip.statusType_;
    return summary;
}
