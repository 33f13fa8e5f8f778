/*
 * Adds up the distance and deduction of a set of trips and turns the trips into list lines under a
 * totals line. The day, month, year and range entry points fetch trips from TripDataTable and hand
 * them to linesOf, which first runs getTotalMiles and then builds the lines. Both share one
 * ReportRates, so each day and type is priced once per list. The totals stay in the object until
 * the next call replaces them.
 */
#include "reports/YearToDateControl.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/foundation/StringFormat.h"
#include "reports/ReportRates.h"
#include "reports/ShownFigures.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"
#include "store/tables/TripDataTable.h"

namespace {
double metersOf(const TripData& trip) { return trip.meters_ ? trip.meters_->doubleValue() : 0; }

// What the trip's report row prints of it.
ShownFigures shownOf(const TripData& trip, ReportRates& rates) {
    return ShownFigures::ofTrip(metersOf(trip), trip.mileageRate_, trip.startDate_, rates);
}

// A value that Decimal cannot take becomes zero.
Decimal decimalOf(double value) { return Decimal::fromDouble(value).value_or(Decimal::zero()); }
}  // namespace

std::shared_ptr<YTDData> YearToDateControl::getTotalMiles(const std::vector<std::shared_ptr<TripData>>& trips) {
    // These rates live for this call only; a caller pricing several parts of one report passes its
    // own.
    ReportRates rates;
    return getTotalMiles(trips, rates);
}

std::shared_ptr<YTDData> YearToDateControl::getTotalMiles(const std::vector<std::shared_ptr<TripData>>& trips,
                                                         ReportRates& rates) {
    // The sums of the trips as their rows print them, as the report header
    // and the history bar add them.
    ShownFigures sum;
    for (const auto& trip : trips)
        if (trip) sum += shownOf(*trip, rates);
    // Kept in the members as well as returned, because linesOf reads them there.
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
    // `date` chooses the trips, while the title's period comes from selectedDate_, so
    // setSelectedDate must be called first for the title to name a period.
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
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    return linesOf(trips, stringWithFormat("Totals for the %@ %@", kind, period), false);
}

std::vector<std::shared_ptr<YearToDateData>> YearToDateControl::getTripDataArr_ToDate(NSDate from, NSDate to) {
    return linesOf(TripDataTable().getTrips(from, to), "Total", true);
}

std::vector<std::shared_ptr<YearToDateData>> YearToDateControl::linesOf(
    const std::vector<std::shared_ptr<TripData>>& trips, const std::string& totalsTitle, bool rangeLines) {
    ReportRates rates;
    // Called for its effect on totalMiles_ and totalDeduction_; it also fills `rates`, so the loop
    // below finds its rates ready.
    getTotalMiles(trips, rates);
    // Lines print miles whatever the unit setting, each trip's to the
    // hundredth ("%0.2f") and its deduction to the cent, and the totals line
    // is the sum of what they print.
    std::int64_t hundredths = 0, cents = 0;
    std::vector<std::shared_ptr<YearToDateData>> lines;
    for (const auto& trip : trips) {
        if (!trip) continue;
        // Rounded before adding: two trips of 10.004 miles print 10.00 each and total 20.00, where
        // the unrounded sum would print 20.01.
        const std::int64_t lineHundredths = printedUnits(ZVMetricConvertor::getMiles(metersOf(*trip)), 2);
        const std::int64_t lineCents = shownOf(*trip, rates).cents;
        hundredths += lineHundredths;
        cents += lineCents;
        // Missing or exactly zero metres give no line, but a trip of 3 metres still gets one,
        // printed as 0.00 miles.
        if (!trip->meters_ || *trip->meters_ == Decimal(0)) continue;
        auto line = std::make_shared<YearToDateData>();
        line->titleName_ = rangeLines ? trip->tripName_ : trip->mileageRate_;
        line->date_ = trip->startDate_;
        line->milesDict_["Miles"] = static_cast<double>(lineHundredths) / 100;
        line->deductionDict_["Deduction"] = static_cast<double>(lineCents) / 100;
        lines.push_back(line);
    }
    // The list's first line is its totals whenever a trip line follows: the
    // screen takes the first line for the totals.
    if (totalMiles_ > 0 || totalDeduction_ > 0 || !lines.empty()) {
        auto totals = std::make_shared<YearToDateData>();
        totals->titleName_ = totalsTitle;
        totals->milesDict_["Miles"] = static_cast<double>(hundredths) / 100;
        totals->deductionDict_["Deduction"] = static_cast<double>(cents) / 100;
        lines.insert(lines.begin(), totals);
    }
    return lines;
}
