/*
 * Finds the next instant whose calendar fields match the given ones, by walking forward a day at a
 * time and trying the allowed times on each matching day. The date methods share one search,
 * nextDateAfter, and differ in the instant they start from. The search keeps no state between
 * calls, so a repeating trigger advances only because each delivery date is passed back in.
 */
#include "platform/notify/UNCalendarNotificationTrigger.h"

#include <vector>

#include "platform/foundation/NSCalendar.h"

namespace {
// A month, day and weekday combination recurs within 28 years.
constexpr int kSearchDays = 28 * 366 + 1;

// A missing field passes, since it restricts nothing.
bool inRange(const std::optional<int>& v, int lo, int hi) { return !v || (*v >= lo && *v <= hi); }

// The values a time field takes: the given one, every value when it is a
// wildcard, else 0.
std::vector<int> candidates(const std::optional<int>& given, bool wildcard, int count) {
    if (given) return {*given};
    if (!wildcard) return {0};
    std::vector<int> all(count);
    for (int i = 0; i < count; ++i) all[i] = i;
    return all;
}
}  // namespace

UNCalendarNotificationTrigger::UNCalendarNotificationTrigger(const NSDateComponents& dateComponents, bool repeats,
                                                             std::optional<NSTimeZone> timeZone)
    : UNNotificationTrigger(repeats), components_(dateComponents), timeZone_(std::move(timeZone)) {}

std::shared_ptr<UNCalendarNotificationTrigger> UNCalendarNotificationTrigger::triggerWithDateMatchingComponents(
    const NSDateComponents& dateComponents, bool repeats, std::optional<NSTimeZone> timeZone) {
    return std::make_shared<UNCalendarNotificationTrigger>(dateComponents, repeats, std::move(timeZone));
}

std::optional<NSDate> UNCalendarNotificationTrigger::nextTriggerDate() const { return nextDateAfter(NSDate::date()); }

std::optional<NSDate> UNCalendarNotificationTrigger::firstFireDate(NSDate added) const { return nextDateAfter(added); }

std::optional<NSDate> UNCalendarNotificationTrigger::fireDateAfter(NSDate delivered) const {
    // A trigger that does not repeat has no date after its delivery, even if later instants match.
    if (!repeats()) return std::nullopt;
    return nextDateAfter(delivered);
}

std::optional<NSDate> UNCalendarNotificationTrigger::nextDateAfter(NSDate after) const {
    const NSDateComponents& c = components_;
    const bool dayGiven = c.year || c.month || c.day || c.weekday;
    if (!dayGiven && !c.hour && !c.minute && !c.second) return std::nullopt;
    if (!inRange(c.month, 1, 12) || !inRange(c.day, 1, 31) || !inRange(c.weekday, 1, 7) ||
        !inRange(c.hour, 0, 23) || !inRange(c.minute, 0, 59) || !inRange(c.second, 0, 59))
        return std::nullopt;

    NSCalendar calendar = NSCalendar::gregorianCalendar();
    if (timeZone_) calendar.setTimeZone(*timeZone_);

    // A time field is a wildcard only when a smaller one is given: {minute 30} tries hours 0 to 23
    // with minute 30 and second 0, while {day 5} tries midnight alone.
    const std::vector<int> hours = candidates(c.hour, c.minute || c.second, 24);
    const std::vector<int> minutes = candidates(c.minute, bool(c.second), 60);
    const std::vector<int> seconds = candidates(c.second, false, 60);
    constexpr NSCalendarUnit kDayUnits = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay |
                                         NSCalendarUnitWeekday;
    constexpr NSCalendarUnit kTimeUnits = kDayUnits | NSCalendarUnitHour | NSCalendarUnitMinute |
                                          NSCalendarUnitSecond;

    NSDateComponents first = calendar.components(kDayUnits, after);
    int firstOffset = 0, lastOffset = kSearchDays;
    if (c.year && c.month && c.day) {
        // A full date names one day: look at that day only.
        NSDateComponents target{.year = c.year, .month = c.month, .day = c.day, .hour = 12};
        auto noon = calendar.dateFromComponents(target);
        if (!noon) return std::nullopt;
        NSDateComponents anchor{.year = first.year, .month = first.month, .day = first.day, .hour = 12};
        auto start = calendar.dateFromComponents(anchor);
        if (!start) return std::nullopt;
        // Counted from noon to noon, so the result is whole days: from 10 March to 15 March is 5,
        // and the loop below runs once. A past date gives a negative count and never fires.
        firstOffset = lastOffset = calendar.components(NSCalendarUnitDay, *start, *noon).day.value_or(-1);
        if (firstOffset < 0) return std::nullopt;
    }

    for (int offset = firstOffset; offset <= lastOffset; ++offset) {
        // Noon of each day, so a daylight-saving change never skips or repeats a day.
        NSDateComponents noonFields{.year = first.year, .month = first.month, .day = *first.day + offset, .hour = 12};
        // The day number may run past the month's end and is carried over: 30 January plus 3
        // becomes 2 February.
        auto noon = calendar.dateFromComponents(noonFields);
        if (!noon) return std::nullopt;
        NSDateComponents day = calendar.components(kDayUnits, *noon);
        // Days only move forward, so once the wanted year has passed nothing later can match.
        if (c.year && *day.year > *c.year) return std::nullopt;
        if ((c.year && day.year != c.year) || (c.month && day.month != c.month) || (c.day && day.day != c.day) ||
            (c.weekday && day.weekday != c.weekday))
            continue;
        // Values ascend, so the first one accepted is the day's earliest by the clock.
        for (int h : hours)
            for (int m : minutes)
                for (int s : seconds) {
                    NSDateComponents fields{.year = day.year, .month = day.month, .day = day.day,
                                            .hour = h, .minute = m, .second = s};
                    auto candidate = calendar.dateFromComponents(fields);
                    // Strictly later than the start, or a repeating trigger would get its own
                    // delivery instant again. With {hour 8} asked at 09:00, today's 08:00 is
                    // dropped here and tomorrow's is returned.
                    if (!candidate || *candidate <= after) continue;
                    // A wall-clock time that the day skips (a daylight-saving gap) does not match.
                    NSDateComponents back = calendar.components(kTimeUnits, *candidate);
                    if (back.day != day.day || back.hour != h || back.minute != m || back.second != s) continue;
                    return candidate;
                }
    }
    // Reached, for example, by {month 4, day 31}, which passes the range checks but names no real
    // day.
    return std::nullopt;
}
