#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"

// The device's calendar days of many instants, told apart by the zone's
// offset alone: instants of one wall-clock day share their day text and rate
// card, which are then worked out once a day rather than once a row.
class ReportDays {
public:
    ReportDays();

    // A number for the wall-clock day of the instant in the device's zone.
    std::int64_t dayOf(NSDate date) const;
    // ZVDateTimeUtils::stringFromDate of the instant.
    const std::string& dayText(NSDate date);

private:
    NSTimeZone zone_;
    std::unordered_map<std::int64_t, std::string> texts_;
};
