#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"
#include "store/TripData.h"

class ReportRates;

// Totals of a set of trips.
struct YTDData {
    Decimal miles_;       // the distance in the display unit, miles or kilometres
    Decimal deductions_;  // in the currency
};

// One line of a period list: a totals line or a trip line. Distances are in miles.
struct YearToDateData {
    std::string titleName_;
    OptDate date_;                              // the trip's start; none on a totals line
    std::map<std::string, double> milesDict_;   // one entry: "Miles", the distance in miles to the hundredth
    std::map<std::string, double> deductionDict_;  // "Deduction"
};

// Distance and deduction totals of trips, and the lines of a day, month or
// year. Deductions are priced exactly as the report rows price them (the rate
// card of the trip's day, or the built-in card). The totals of getTotalMiles
// add each trip's figures as its report row prints them (a tenth in the
// display unit, a cent), as the report header and the history bar do; a line
// prints its trip's miles to the hundredth and its totals line adds those.
// Keeps its last totals, so each caller owns its own control.
class YearToDateControl {
public:
    std::shared_ptr<YTDData> getTotalMiles(const std::vector<std::shared_ptr<TripData>>& trips);
    // The same, priced with `rates` (shared with the other parts of one report).
    std::shared_ptr<YTDData> getTotalMiles(const std::vector<std::shared_ptr<TripData>>& trips, ReportRates& rates);
    void setSelectedDate(OptDate date) { selectedDate_ = date; }
    // kind "Day", "Month" or "Year"; any other kind gives no lines.
    std::vector<std::shared_ptr<YearToDateData>> getTripDataArr(NSDate date, const std::string& filterType);
    // The lines of the trips starting between the two instants.
    std::vector<std::shared_ptr<YearToDateData>> getTripDataArr_ToDate(NSDate from, NSDate to);

    double totalMiles_ = 0;      // display unit
    double totalDeduction_ = 0;
    OptDate selectedDate_;

private:
    std::vector<std::shared_ptr<YearToDateData>> linesOf(const std::vector<std::shared_ptr<TripData>>& trips,
                                                         const std::string& totalsTitle, bool rangeLines);
};
