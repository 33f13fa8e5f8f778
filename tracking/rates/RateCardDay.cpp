#include "tracking/rates/RateCardDay.h"

#include <cmath>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSTimeZone.h"
#include "store/ZVDateTimeUtils.h"

namespace {
// 15 October 1582, the first Gregorian day: the calendar counts Julian days
// before it, so earlier moments are left to the calendar.
constexpr double kGregorianStart = -12219292800.0;
constexpr double kDay = 86400.0;
// 1 January 10000: past it too the calendar decides, as it always did.
constexpr double kYear10000 = 253402300800.0;

NSDate rateCardDayByCalendar(NSDate date) {
    auto day = NSCalendar::gregorianCalendar().components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay,
                                                          date);
    if (!day.year || !day.month || !day.day) return date;
    return ZVDateTimeUtils::dateWithYear(*day.year, *day.month, *day.day);
}
}  // namespace

// Trip summaries price a trip every few seconds while it is recorded: the day
// is counted from the zone's offset, as whole days since 1970 (which are
// Gregorian days), rather than with a calendar made for each look-up.
NSDate rateCardDay(NSDate date) {
    const double seconds = date.timeIntervalSince1970();
    if (!(seconds >= kGregorianStart + kDay && seconds < kYear10000)) return rateCardDayByCalendar(date);
    const double local = std::floor(seconds) + NSTimeZone::localTimeZone().secondsFromGMTForDate(date);
    return NSDate::dateWithTimeIntervalSince1970(std::floor(local / kDay) * kDay);
}
