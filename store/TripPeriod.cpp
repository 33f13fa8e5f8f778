/*
 * Finds the bounds of a calendar period by taking a date in it and one in the next period, then
 * stripping the time from both.
 */
#include "store/TripPeriod.h"

#include "platform/foundation/NSCalendar.h"
#include "store/ZVDateTimeUtils.h"

TripPeriod TripPeriod::dayOf(NSDate date) {
    NSDate start = ZVDateTimeUtils::stripTimeFromDate(date);
    // Stripped a second time in case adding a day across a clock change does not land on the day's
    // first instant.
    return {start, ZVDateTimeUtils::stripTimeFromDate(ZVDateTimeUtils::addDay(1, start))};
}

TripPeriod TripPeriod::monthOf(NSDate date) {
    // For a date in February 2024 the last day is the 29th, so the period ends as 1 March begins.
    NSDate lastDay = ZVDateTimeUtils::getMonthsLastDate(date);
    return {ZVDateTimeUtils::stripTimeFromDate(ZVDateTimeUtils::getMonthsFirstDate(date)),
            ZVDateTimeUtils::stripTimeFromDate(ZVDateTimeUtils::addDay(1, lastDay))};
}

TripPeriod TripPeriod::yearOf(NSDate date) {
    int year = NSCalendar::gregorianCalendar().component(NSCalendarUnitYear, date);
    // Noon of 1 January, stripped: the first instant of the day even where a
    // clock change skipped midnight itself.
    return {ZVDateTimeUtils::stripTimeFromDate(ZVDateTimeUtils::dateWithYear(year, 1, 1, 12, 0, 0)),
            ZVDateTimeUtils::stripTimeFromDate(ZVDateTimeUtils::dateWithYear(year + 1, 1, 1, 12, 0, 0))};
}
