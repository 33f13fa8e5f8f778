#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"

// A dictionary that carries a "start" date (and perhaps others).
using DateDictionary = std::map<std::string, NSDate>;

// The system's fixed date formats, calendar arithmetic, ticks and the device
// identifier. Formats use the current locale and its calendar in the local time
// zone unless noted; a formatter and a calendar are made per call, so every
// operation may run on any thread.
class ZVDateTimeUtils {
public:
    // Date to text.
    static std::string stringFromDate(NSDate date);          // "dd-MMM-yyyy"
    static std::string timeStringFromDate(NSDate date);      // "h:mm a"
    static std::string monthStringFromDate(NSDate date);     // "MMM yyyy"
    static std::string yearStringFromDate(NSDate date);      // "yyyy"
    static std::string getYearStringFromDate(NSDate date);   // "yyyy"
    static std::string getMonthStringFromDate(NSDate date);  // "yyyy-MMM"
    static std::string longDateStringFromDate(NSDate date);  // "yyyy-MM-dd HH:mm:ss.SSS"
    static std::string logStringFromDate(NSDate date);       // "yyyy-MM-dd HH:mm:ss.SSS"
    static std::string stringFromDateWithTime(NSDate date);  // "dd-MMM-yyyy HH:mm"
    static std::string dateNumberFromDate(NSDate date);      // "MMddyyyy"

    // Text to date; nothing when the text does not match.
    // "yyyy-MM-dd HH:mm:ss.SSS" read as GMT (the cloud record's dates, written
    // in local time: the pair shifts a date by the local offset, and readers
    // rely on that).
    static std::optional<NSDate> dateFromLongDateString(const std::string& text);
    // "MMM dd yyyy" read as GMT with English month names ("Jan 01 2014"),
    // whatever the user's language.
    static std::optional<NSDate> getDateFromDateStr(const std::string& text);

    // Gregorian.
    static NSDate dateWithYear(int year, int month, int day);  // 00:00 UTC
    static NSDate dateWithYear(int year, int month, int day, int hour, int minute, int second);  // local
    // n days on, at hour:minute; the seconds of `date` are kept.
    static NSDate addDay(int n, NSDate date, int hour, int minute);
    static NSDate subtractDate(NSDate date, int hours, int minutes, int seconds);
    static NSDate subtractDate(NSDate date, int days);
    static NSDate getMonthsFirstDate(NSDate date);  // the 1st at 00:00
    static int numberOfDaysFrom(NSDate from, NSDate to);
    // The same fields with the year lowered by n (29 February falls to 1 March).
    static NSDate subtractYear(int n, NSDate date);
    // Sorted by the weekday of each "start" date, Monday first, Sunday last;
    // entries without one go last, in their order.
    static std::vector<DateDictionary> sortDateArr(std::vector<DateDictionary> dates);

    // The current calendar.
    static NSDate getMonthsLastDate(NSDate date);  // the last day at 00:00
    static int getMonthNumFromDate(NSDate date);   // 1 to 12
    static int getYearNumFromDate(NSDate date);
    static NSDate stripTimeFromDate(NSDate date);  // the start of the day
    static NSDate addDay(int n, NSDate date);
    static NSDate addMonth(int n, NSDate date);
    static NSDate addYear(int n, NSDate date);
    static NSDate addWeek(int n, NSDate date);
    // Days between the starts of the two days; negative when `second` is earlier.
    static int daysBetweenDate(NSDate first, NSDate second);
    static NSDate getFirstDateOfCurrentYear();  // 1 January 00:00
    // Also 1 January 00:00 of this year: the exclusive end of all earlier years.
    static NSDate getLastDateOfLastYear();

    // 100-nanosecond intervals since 0001-01-01 00:00 UTC.
    static std::int64_t ticks();
    static NSDate dateWithTicks(std::int64_t ticks);
    // Milliseconds since 1970.
    static std::int64_t getCurrentTime();

    // The device's identifier under "kGUID", made and stored on first use.
    static std::string getuniqueId();
    static std::string getGUID();  // "" when none is stored
    static void setGUID(const std::string& guid);
};
