#include "tracking/rates/RateCardDay.h"

#include "platform/foundation/NSCalendar.h"
#include "store/ZVDateTimeUtils.h"

NSDate rateCardDay(NSDate date) {
    auto day = NSCalendar::gregorianCalendar().components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay,
                                                          date);
    if (!day.year || !day.month || !day.day) return date;
    return ZVDateTimeUtils::dateWithYear(*day.year, *day.month, *day.day);
}
