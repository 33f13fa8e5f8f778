#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/foundation/NSDate.h"
#include "reports/ReportDays.h"

// Deductions of many trips, as MileageRateProcess prices them, with one rate
// card lookup per day and mileage type rather than one per trip (a card
// covers whole days of the device's calendar).
class ReportRates {
public:
    // The rate per mile of the type on the date's day.
    double rate(const std::string& mileType, OptDate date);
    // miles × that rate.
    double deduction(double miles, const std::string& mileType, OptDate date) { return rate(mileType, date) * miles; }

private:
    ReportDays days_;
    // Day (the least number for a trip without a date) and mileage type.
    std::map<std::pair<std::int64_t, std::string>, double> rates_;
};
