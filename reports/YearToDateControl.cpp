#include "reports/YearToDateControl.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/StringFormat.h"
#include "reports/ReportRates.h"
#include "reports/ShownFigures.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/TripDataTable.h"

namespace {
double metersOf(const TripData& trip) { return trip.meters_ ? trip.meters_->doubleValue() : 0; }

// What the trip's line (or row, in the display unit) prints of it.
ShownFigures shownOf(const TripData& trip, ReportRates& rates, ShownFigures::Unit unit) {
    return ShownFigures::ofTrip(metersOf(trip), trip.mileageRate_, trip.startDate_, rates, unit);
}

Decimal decimalOf(double value) { return Decimal::fromDouble(value).value_or(Decimal::zero()); }
}  // namespace

std::shared_ptr<YTDData> YearToDateControl::getTotalMiles(const std::vector<std::shared_ptr<TripData>>& trips) {
    ReportRates rates;
    return getTotalMiles(trips, rates);
}

std::shared_ptr<YTDData> YearToDateControl::getTotalMiles(const std::vector<std::shared_ptr<TripData>>& trips,
                                                         ReportRates& rates) {
    // The sums of the trips as their rows print them, as the report header
    // and the history bar add them.
    ShownFigures sum;
    for (const auto& trip : trips)
        if (trip) sum += shownOf(*trip, rates, ShownFigures::Unit::display);
    totalMiles_ = sum.distance();
    totalDeduction_ = sum.deduction();
    auto data = std::make_shared<YTDData>();
    data->miles_ = decimalOf(totalMiles_);
    data->deductions_ = decimalOf(totalDeduction_);
    return data;
}

std::vector<std::shared_ptr<YearToDateData>> YearToDateControl::getTripDataArr(NSDate date,
                                                                               const std::string& filterType) {
    TripDataTable table;
    std::vector<std::shared_ptr<TripData>> trips;
    std::string period;
    if (filterType == "Day") {
        trips = table.getAllByDay(date);
        if (selectedDate_) period = ZVDateTimeUtils::stringFromDate(*selectedDate_);
    } else if (filterType == "Month") {
        trips = table.getAllByMonth(date);
        if (selectedDate_) period = ZVDateTimeUtils::monthStringFromDate(*selectedDate_);
    } else if (filterType == "Year") {
        trips = table.getAllByYear(date);
        if (selectedDate_) period = ZVDateTimeUtils::yearStringFromDate(*selectedDate_);
    }
    std::string kind = filterType;
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    return linesOf(trips, stringWithFormat("Totals for the %@ %@", kind, period), false);
}

std::vector<std::shared_ptr<YearToDateData>> YearToDateControl::getTripDataArr_ToDate(NSDate from, NSDate to) {
    return linesOf(TripDataTable().getTrips(from, to), "Total", true);
}

std::vector<std::shared_ptr<YearToDateData>> YearToDateControl::linesOf(
    const std::vector<std::shared_ptr<TripData>>& trips, const std::string& totalsTitle, bool rangeLines) {
    ReportRates rates;
    getTotalMiles(trips, rates);
    // Lines print miles whatever the unit setting: each trip to the tenth and
    // the cent, as its row does, and the totals line is their sum.
    ShownFigures inMiles;
    std::vector<std::shared_ptr<YearToDateData>> lines;
    for (const auto& trip : trips) {
        if (!trip) continue;
        const auto shown = shownOf(*trip, rates, ShownFigures::Unit::miles);
        inMiles += shown;
        if (!trip->meters_ || *trip->meters_ == Decimal(0)) continue;
        auto line = std::make_shared<YearToDateData>();
        line->titleName_ = rangeLines ? trip->tripName_ : trip->mileageRate_;
        line->date_ = trip->startDate_;
        line->milesDict_["Miles"] = shown.distance();
        line->deductionDict_["Deduction"] = shown.deduction();
        lines.push_back(line);
    }
    // The list's first line is its totals whenever a trip line follows: the
    // screen takes the first line for the totals.
    if (totalMiles_ > 0 || totalDeduction_ > 0 || !lines.empty()) {
        auto totals = std::make_shared<YearToDateData>();
        totals->titleName_ = totalsTitle;
        totals->milesDict_["Miles"] = inMiles.distance();
        totals->deductionDict_["Deduction"] = inMiles.deduction();
        lines.insert(lines.begin(), totals);
    }
    return lines;
}
