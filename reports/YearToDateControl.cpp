#include "reports/YearToDateControl.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/StringFormat.h"
#include "reports/ReportRates.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"
#include "store/tables/TripDataTable.h"

namespace {
double metersOf(const TripData& trip) { return trip.meters_ ? trip.meters_->doubleValue() : 0; }

double deductionOf(const TripData& trip, ReportRates& rates) {
    return rates.deduction(ZVMetricConvertor::getMiles(metersOf(trip)), trip.mileageRate_, trip.startDate_);
}

Decimal decimalOf(double value) { return Decimal::fromDouble(value).value_or(Decimal::zero()); }
}  // namespace

std::shared_ptr<YTDData> YearToDateControl::getTotalMiles(const std::vector<std::shared_ptr<TripData>>& trips) {
    ReportRates rates;
    return getTotalMiles(trips, rates);
}

std::shared_ptr<YTDData> YearToDateControl::getTotalMiles(const std::vector<std::shared_ptr<TripData>>& trips,
                                                         ReportRates& rates) {
    double distance = 0;
    double deduction = 0;
    for (const auto& trip : trips) {
        if (!trip) continue;
        distance += ZVMetricConvertor::getMetersConverted(metersOf(*trip));
        deduction += deductionOf(*trip, rates);
    }
    totalMiles_ = distance;
    totalDeduction_ = deduction;
    auto data = std::make_shared<YTDData>();
    data->miles_ = decimalOf(distance);
    data->deductions_ = decimalOf(deduction);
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
    std::vector<std::shared_ptr<YearToDateData>> lines;
    getTotalMiles(trips);
    if (totalMiles_ > 0 || totalDeduction_ > 0) {
        auto totals = std::make_shared<YearToDateData>();
        totals->titleName_ = totalsTitle;
        if (rangeLines) {
            totals->milesDict_["Miles"] = totalMiles_;
        } else {
            double miles = 0;
            for (const auto& trip : trips)
                if (trip) miles += ZVMetricConvertor::getMiles(metersOf(*trip));
            totals->milesDict_["Miles"] = miles;
        }
        totals->deductionDict_["Deduction"] = totalDeduction_;
        lines.push_back(totals);
    }
    ReportRates rates;
    for (const auto& trip : trips) {
        if (!trip || !trip->meters_ || *trip->meters_ == Decimal(0)) continue;
        auto line = std::make_shared<YearToDateData>();
        line->titleName_ = rangeLines ? trip->tripName_ : trip->mileageRate_;
        line->date_ = trip->startDate_;
        line->milesDict_["Miles"] = ZVMetricConvertor::getMiles(metersOf(*trip));
        line->deductionDict_["Deduction"] = deductionOf(*trip, rates);
        lines.push_back(line);
    }
    return lines;
}
