#pragma once
#include <optional>
#include <string>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"

// Formats and parses dates with ICU's pattern letters ("dd-MMM-yyyy",
// "h:mm a", "yyyy-MM-dd HH:mm:ss.SSS"). A new formatter takes the current
// locale and the local time zone; each field may be changed before use.
struct NSDateFormatter {
    std::string dateFormat;
    NSLocale locale = NSLocale::currentLocale();
    NSTimeZone timeZone = NSTimeZone::localTimeZone();
    // Empty: the locale's own calendar. A calendar's time zone is replaced by
    // the formatter's.
    std::optional<NSCalendar> calendar;

    // Never fails; an unusable pattern gives "".
    std::string stringFromDate(NSDate date) const;
    // The instant the whole text names, strictly: nothing for text that does
    // not match the pattern, has anything left over, or names no real day
    // ("31-02-2024").
    std::optional<NSDate> dateFromString(const std::string& text) const;
};
