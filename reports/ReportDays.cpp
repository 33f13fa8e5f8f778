/*
 * Numbers wall-clock days and keeps one formatted text for each.
 */
#include "reports/ReportDays.h"

#include <cmath>

#include "store/ZVDateTimeUtils.h"

ReportDays::ReportDays() : zone_(NSTimeZone::localTimeZone()) {}

std::int64_t ReportDays::dayOf(NSDate date) const {
    const double seconds = date.timeIntervalSince1970();
    // floor keeps instants before 1970 on their own day: -1 second at offset 0 gives day -1, where
    // a plain cast would give 0.
    return static_cast<std::int64_t>(std::floor((seconds + zone_.secondsFromGMTForDate(date)) / 86400));
}

const std::string& ReportDays::dayText(NSDate date) {
    auto [found, added] = texts_.try_emplace(dayOf(date));
    if (added) found->second = ZVDateTimeUtils::stringFromDate(date);
    return found->second;
}
