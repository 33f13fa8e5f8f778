#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateComponents.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"

struct IcuBridge;

// A calendar over ICU, working in its own time zone (the local zone unless set).
// A value: copies are independent.
class NSCalendar {
public:
    // The Gregorian calendar with the current locale's week rules.
    static NSCalendar gregorianCalendar();
    // The current locale's own calendar (Gregorian for most, Buddhist for
    // "th_TH", Japanese for "ja_JP@calendar=japanese").
    static NSCalendar currentCalendar();

    // ICU's name for the calendar: "gregorian", "buddhist", "japanese", ...
    std::string calendarIdentifier() const;
    NSTimeZone timeZone() const { return timeZone_; }
    void setTimeZone(const NSTimeZone& zone);

    // The requested fields of the instant in this calendar and zone.
    NSDateComponents components(NSCalendarUnit units, NSDate date) const;
    NSDateComponents components(NSDate date) const { return components(kNSCalendarUnitAll, date); }
    // Whole units from one instant to the other, largest unit first (era and
    // weekday are not differences and stay empty); negative when `to` is earlier.
    NSDateComponents components(NSCalendarUnit units, NSDate from, NSDate to) const;
    // One field (the first unit in the mask).
    int component(NSCalendarUnit unit, NSDate date) const;

    // The instant the fields name, leniently: day 0 is the last day of the
    // previous month, month 13 the next year's January, hour 24 the next day.
    // Missing fields take the calendar's start values. A weekday counts only
    // when no day is given. Nothing when ICU cannot represent the result.
    std::optional<NSDate> dateFromComponents(const NSDateComponents& components) const;
    // Adds each present field, largest unit first; a month added to the 31st
    // ends on the last day of a shorter month. Days keep the wall-clock time
    // across daylight-saving changes; hours and smaller are elapsed time.
    std::optional<NSDate> dateByAddingComponents(const NSDateComponents& components, NSDate date) const;
    // The first instant of the date's day (01:00 where midnight was skipped).
    NSDate startOfDayForDate(NSDate date) const;

private:
    struct Impl;
    NSCalendar(std::shared_ptr<const Impl> impl, NSTimeZone zone);
    std::shared_ptr<const Impl> impl_;
    NSTimeZone timeZone_;
    friend struct IcuBridge;
};
