/*
 * Formats and parses dates, does calendar arithmetic, converts ticks and keeps a stored
 * identifier. Most formatting goes through one helper, and additions and subtractions go through
 * another that falls back to the starting date. Some operations fix the Gregorian calendar while
 * others follow the user's current calendar, so two similar methods can answer differently for the
 * same date. The identifier in the user defaults is the one piece of stored state, and getuniqueId
 * takes a lock around its read and write of it.
 */
#include "store/ZVDateTimeUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

namespace {
constexpr const char* kGUIDKey = "kGUID";
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Seconds from 0001-01-01 to 1970-01-01, both 00:00 UTC.
constexpr std::int64_t kEpochSeconds = 62'135'596'800;
// This is 621,355,968,000,000,000, which fits in 64 bits with ample room for the ticks added since
// 1970.
constexpr std::int64_t kEpochTicks = kEpochSeconds * kTicksPerSecond;

std::string format(const char* pattern, NSDate date) {
    NSDateFormatter f;
    f.dateFormat = pattern;
    return f.stringFromDate(date);
}

// Texts the system itself builds in English and the ISO calendar are read
// with the POSIX locale, so a user's language never makes them unreadable.
NSDateFormatter posixFormatter(const char* pattern) {
    NSDateFormatter f;
    f.dateFormat = pattern;
    f.locale = NSLocale::localeWithLocaleIdentifier("en_US_POSIX");
    return f;
}

// An amount to subtract, kept inside int.
int negated(int n) { return n == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -n; }

// ICU answers every date it is given; should it ever refuse, the date the
// operation started from is kept rather than an invented one.
NSDate orElse(std::optional<NSDate> result, NSDate fallback) { return result.value_or(fallback); }

NSDate add(const NSCalendar& calendar, const NSDateComponents& amount, NSDate date) {
    return orElse(calendar.dateByAddingComponents(amount, date), date);
}

// 1 January 00:00 of the year `year` names, in the local zone.
NSDate firstOfJanuary(int year) {
    // The time fields stay unset, which gives midnight. This is the fallback of the two
    // year-boundary methods when their date text cannot be read.
    NSDateComponents c{.year = year, .month = 1, .day = 1};
    return orElse(NSCalendar::gregorianCalendar().dateFromComponents(c), NSDate::date());
}

// Sunday counts as 8, so the week runs Monday to Sunday.
int mondayFirstWeekday(NSDate date) {
    // The calendar numbers Sunday 1 and Monday 2, so only Sunday has to move: Monday to Saturday
    // keep 2 to 7.
    int weekday = NSCalendar::gregorianCalendar().component(NSCalendarUnitWeekday, date);
    return weekday == 1 ? 8 : weekday;
}
}  // namespace

std::string ZVDateTimeUtils::stringFromDate(NSDate date) { return format("dd-MMM-yyyy", date); }
std::string ZVDateTimeUtils::timeStringFromDate(NSDate date) { return format("h:mm a", date); }
std::string ZVDateTimeUtils::monthStringFromDate(NSDate date) { return format("MMM yyyy", date); }
std::string ZVDateTimeUtils::yearStringFromDate(NSDate date) { return format("yyyy", date); }
std::string ZVDateTimeUtils::getYearStringFromDate(NSDate date) { return format("yyyy", date); }
std::string ZVDateTimeUtils::getMonthStringFromDate(NSDate date) { return format("yyyy-MMM", date); }
std::string ZVDateTimeUtils::longDateStringFromDate(NSDate date) { return format("yyyy-MM-dd HH:mm:ss.SSS", date); }
std::string ZVDateTimeUtils::logStringFromDate(NSDate date) { return format("yyyy-MM-dd HH:mm:ss.SSS", date); }
std::string ZVDateTimeUtils::stringFromDateWithTime(NSDate date) { return format("dd-MMM-yyyy HH:mm", date); }
std::string ZVDateTimeUtils::dateNumberFromDate(NSDate date) { return format("MMddyyyy", date); }

std::optional<NSDate> ZVDateTimeUtils::dateFromLongDateString(const std::string& text) {
    // The pattern must stay equal to that of longDateStringFromDate, which writes in the local
    // zone. At two hours ahead of GMT, 08:00 GMT is written as 10:00 and read here as 10:00 GMT,
    // two hours later.
    NSDateFormatter f;
    f.dateFormat = "yyyy-MM-dd HH:mm:ss.SSS";
    f.timeZone = NSTimeZone::GMT();
    return f.dateFromString(text);
}

std::optional<NSDate> ZVDateTimeUtils::getDateFromDateStr(const std::string& text) {
    NSDateFormatter f = posixFormatter("MMM dd yyyy");
    f.timeZone = NSTimeZone::GMT();
    return f.dateFromString(text);
}

NSDate ZVDateTimeUtils::dateWithYear(int year, int month, int day) {
    NSCalendar calendar = NSCalendar::gregorianCalendar();
    // Without this the fields would be read in the local zone, and the result could fall on
    // another day in UTC.
    calendar.setTimeZone(NSTimeZone::GMT());
    return orElse(calendar.dateFromComponents({.year = year, .month = month, .day = day}), NSDate::date());
}

NSDate ZVDateTimeUtils::dateWithYear(int year, int month, int day, int hour, int minute, int second) {
    NSDateComponents c{.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second};
    return orElse(NSCalendar::gregorianCalendar().dateFromComponents(c), NSDate::date());
}

NSDate ZVDateTimeUtils::addDay(int n, NSDate date, int hour, int minute) {
    NSCalendar calendar = NSCalendar::gregorianCalendar();
    NSDate later = add(calendar, {.day = n}, date);
    // Hour and minute are left out because the arguments supply them, while seconds and their
    // fraction are carried over. One day on from 31 January 17:45:30, at 9:00, gives 1 February
    // 09:00:30.
    NSDateComponents c = calendar.components(NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitMonth |
                                                 NSCalendarUnitDay | NSCalendarUnitSecond | NSCalendarUnitNanosecond,
                                             later);
    c.hour = hour;
    c.minute = minute;
    return orElse(calendar.dateFromComponents(c), later);
}

NSDate ZVDateTimeUtils::subtractDate(NSDate date, int hours, int minutes, int seconds) {
    // A negative amount moves the date forward. The smallest int has no positive counterpart, so
    // negated turns it into the largest int, one short of the exact value.
    return add(NSCalendar::gregorianCalendar(),
               {.hour = negated(hours), .minute = negated(minutes), .second = negated(seconds)}, date);
}

NSDate ZVDateTimeUtils::subtractDate(NSDate date, int days) {
    return add(NSCalendar::gregorianCalendar(), {.day = negated(days)}, date);
}

NSDate ZVDateTimeUtils::getMonthsFirstDate(NSDate date) {
    NSCalendar calendar = NSCalendar::gregorianCalendar();
    // The era goes along with the year because years are numbered within an era. Leaving out the
    // time fields is what brings the result to 00:00.
    NSDateComponents c = calendar.components(NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitMonth, date);
    c.day = 1;
    return orElse(calendar.dateFromComponents(c), date);
}

int ZVDateTimeUtils::numberOfDaysFrom(NSDate from, NSDate to) {
    // Counts full days elapsed, with the times of day included: from 23:00 to 01:00 the next
    // morning is 0. The count is negative when `to` is the earlier date.
    return NSCalendar::gregorianCalendar().components(NSCalendarUnitDay, from, to).day.value_or(0);
}

NSDate ZVDateTimeUtils::subtractYear(int n, NSDate date) {
    NSCalendar calendar = NSCalendar::gregorianCalendar();
    // Nanoseconds are not among the fields, so the result loses any fraction of a second.
    // Rebuilding from fields lets 29 February roll on to 1 March, where addYear with a negative
    // count would stop at 28 February.
    NSDateComponents c = calendar.components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay |
                                                 NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond |
                                                 NSCalendarUnitWeekday,
                                             date);
    // The subtraction is done in 64 bits because the year less a large negative n would not fit in
    // an int; the result is then held to the int range.
    c.year = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(*c.year) - n, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
    FileLogger::instance().writeToTextFileWithText(stringWithFormat("DateComp Year %ld", *c.year));
    return orElse(calendar.dateFromComponents(c), date);
}

std::vector<DateDictionary> ZVDateTimeUtils::sortDateArr(std::vector<DateDictionary> dates) {
    // Keys run from 2 for Monday to 8 for Sunday, so 9 puts an entry without "start" after them
    // all. Only the weekday counts: two Mondays of different weeks compare equal and the stable
    // sort leaves them in their given order.
    auto key = [](const DateDictionary& d) {
        auto start = d.find("start");
        return start == d.end() ? 9 : mondayFirstWeekday(start->second);
    };
    std::stable_sort(dates.begin(), dates.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return dates;
}

NSDate ZVDateTimeUtils::getMonthsLastDate(NSDate date) {
    NSCalendar calendar = NSCalendar::currentCalendar();
    NSDateComponents c = calendar.components(NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitMonth, date);
    // Day 0 of the next month.
    c.month = *c.month + 1;
    // For a date in February 2016 this asks for day 0 of month 3, which is 29 February. In
    // December the month becomes 13, which rolls into the next January, and day 0 steps back to 31
    // December.
    c.day = 0;
    return orElse(calendar.dateFromComponents(c), date);
}

int ZVDateTimeUtils::getMonthNumFromDate(NSDate date) {
    return NSCalendar::currentCalendar().component(NSCalendarUnitMonth, date);
}

int ZVDateTimeUtils::getYearNumFromDate(NSDate date) {
    // The year is the one the user's calendar shows: under the Buddhist calendar, 2014 reads as
    // 2557. It is therefore not interchangeable with a Gregorian year.
    return NSCalendar::currentCalendar().component(NSCalendarUnitYear, date);
}

NSDate ZVDateTimeUtils::stripTimeFromDate(NSDate date) { return NSCalendar::currentCalendar().startOfDayForDate(date); }

NSDate ZVDateTimeUtils::addDay(int n, NSDate date) { return add(NSCalendar::currentCalendar(), {.day = n}, date); }

NSDate ZVDateTimeUtils::addMonth(int n, NSDate date) { return add(NSCalendar::currentCalendar(), {.month = n}, date); }

NSDate ZVDateTimeUtils::addYear(int n, NSDate date) { return add(NSCalendar::currentCalendar(), {.year = n}, date); }

NSDate ZVDateTimeUtils::addWeek(int n, NSDate date) {
    // The product is formed in 64 bits: 400,000,000 weeks are 2,800,000,000 days, more than an int
    // holds, and are cut to the largest int.
    std::int64_t days = std::clamp<std::int64_t>(std::int64_t(n) * 7, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max());
    return add(NSCalendar::currentCalendar(), {.day = static_cast<int>(days)}, date);
}

int ZVDateTimeUtils::daysBetweenDate(NSDate first, NSDate second) {
    NSCalendar calendar = NSCalendar::currentCalendar();
    // Taking both dates to the start of their day first makes this a count of midnights passed, so
    // 23:00 to 01:00 the next morning is 1, where numberOfDaysFrom gives 0.
    return calendar.components(NSCalendarUnitDay, calendar.startOfDayForDate(first), calendar.startOfDayForDate(second))
        .day.value_or(0);
}

NSDate ZVDateTimeUtils::getFirstDateOfCurrentYear() {
    // The year is written and read back with the same POSIX locale, so both steps agree on its
    // digits and calendar whatever the user has set.
    std::string year = posixFormatter("yyyy").stringFromDate(NSDate::date());
    auto first = posixFormatter("dd-MM-yyyy").dateFromString("01-01-" + year);
    if (!first) return firstOfJanuary(NSCalendar::gregorianCalendar().component(NSCalendarUnitYear, NSDate::date()));
    return stripTimeFromDate(*first);
}

NSDate ZVDateTimeUtils::getLastDateOfLastYear() {
    NSDate yearAgo = addYear(-1, NSDate::date());
    std::string year = posixFormatter("yyyy").stringFromDate(yearAgo);
    auto last = posixFormatter("dd-MM-yyyy").dateFromString("31-12-" + year);
    if (!last) return firstOfJanuary(NSCalendar::gregorianCalendar().component(NSCalendarUnitYear, yearAgo) + 1);
    // In May 2015 the year text is "2014", the parsed day is 31 December 2014, and the added day
    // gives 1 January 2015. The fallback above reaches the same day by adding 1 to the year.
    return addDay(1, stripTimeFromDate(*last));
}

std::int64_t ZVDateTimeUtils::ticks() {
    double seconds = NSDate::date().timeIntervalSince1970();
    // The offset is added after the cast, as an integer, because a sum of this size is beyond what
    // a double holds exactly.
    return static_cast<std::int64_t>(std::floor(seconds * kTicksPerSecond)) + kEpochTicks;
}

NSDate ZVDateTimeUtils::dateWithTicks(std::int64_t ticks) {
    // Whole seconds and the rest apart, so no tick count overflows or rounds.
    std::int64_t seconds = ticks / kTicksPerSecond - kEpochSeconds;
    // For 621,355,968,015,000,000 ticks the whole part is 1 second after 1970 and the rest
    // 5,000,000, giving 1.5 seconds. Division and remainder both round toward zero, so the two
    // parts also add up for negative ticks.
    std::int64_t rest = ticks % kTicksPerSecond;
    return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(seconds) +
                                                 static_cast<double>(rest) / kTicksPerSecond);
}

std::int64_t ZVDateTimeUtils::getCurrentTime() {
    double now = NSDate::date().timeIntervalSince1970();
    double seconds = std::floor(now);
    auto micros = static_cast<std::int64_t>(std::floor((now - seconds) * 1e6));
    // The fraction is cut, not rounded: 1000.2345678 seconds gives about 234567 microseconds,
    // hence 1,000,234 milliseconds. Taking the floor first keeps the fraction positive for times
    // before 1970 too.
    return static_cast<std::int64_t>(seconds) * 1000 + micros / 1000;
}

std::string ZVDateTimeUtils::getuniqueId() {
    // Two first callers at once must not each make and keep their own identifier.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::string guid = getGUID();
    // A stored empty text counts as no identifier, so calling setGUID with "" makes the next call
    // here create a new one.
    if (guid.empty()) {
        guid = NSUUID::UUIDString();
        setGUID(guid);
    }
    return guid;
}

std::string ZVDateTimeUtils::getGUID() {
    return NSUserDefaults::standardUserDefaults().stringForKey(kGUIDKey).value_or("");
}

void ZVDateTimeUtils::setGUID(const std::string& guid) {
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setString(kGUIDKey, guid);
    // Asks for the value to be written out now: if it were lost, getuniqueId would make a
    // different identifier next time.
    defaults.synchronize();
}
