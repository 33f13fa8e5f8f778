/*
 * Moves a date by whole periods, decides whether a later period may be shown, and words the period
 * for display. Each function picks its rule by comparing the kind string exactly, so "day" is not
 * "Day".
 */
#include "reports/ReportPeriodKind.h"

#include "platform/foundation/NSCalendar.h"
#include "store/ZVDateTimeUtils.h"

NSDate ReportPeriodKind::step(NSDate date, const std::string& kind, int n) {
    NSDateComponents step;
    if (kind == "Day") step.day = n;
    else if (kind == "Month") step.month = n;
    else if (kind == "Year") step.year = n;
    else return date;
    // If the calendar yields no date, the date passed in comes back unchanged.
    return NSCalendar::gregorianCalendar().dateByAddingComponents(step, date).value_or(date);
}

bool ReportPeriodKind::canStepForward(NSDate date, const std::string& kind) {
    const NSDate now = NSDate::date();
    using U = ZVDateTimeUtils;
    if (kind == "Day") return U::stripTimeFromDate(date) != U::stripTimeFromDate(now);
    // The year is compared too: March 2023 and March 2024 share a month number but are different
    // periods.
    if (kind == "Month")
        return U::getMonthNumFromDate(date) != U::getMonthNumFromDate(now) ||
               U::getYearNumFromDate(date) != U::getYearNumFromDate(now);
    if (kind == "Year") return U::getYearNumFromDate(date) != U::getYearNumFromDate(now);
    return true;
}

std::optional<std::string> ReportPeriodKind::label(NSDate date, const std::string& kind) {
    if (kind == "Day") return ZVDateTimeUtils::stringFromDate(date);
    if (kind == "Month") return ZVDateTimeUtils::monthStringFromDate(date);
    if (kind == "Year") return ZVDateTimeUtils::yearStringFromDate(date);
    return std::nullopt;
}
