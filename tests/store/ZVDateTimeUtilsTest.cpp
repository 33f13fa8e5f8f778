/*
 * Pins down the date helpers against a virtual clock and a chosen time zone and locale. Expected
 * instants are built from UTC or from New York wall-clock time with an explicit offset, so they do
 * not depend on the calendar code under test. Many inputs sit where the local and UTC day, month
 * or year differ, or next to the change to summer time on 10 March 2024, because a helper working
 * in UTC or in fixed 24-hour days gives a different answer there. The zone, locale and clock are
 * process-wide settings, so a change made inside a test affects the calls after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SystemLog.h"
#include "store/ZVDateTimeUtils.h"
#include "tests/platform/foundation/DateTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {
constexpr double kHour = 3600;
// Ticks are 100-nanosecond steps counted from 1 January of year 1: the 62135596800 seconds up to
// 1970 times 10,000,000.
constexpr std::int64_t kTicksAt1970 = 621355968000000000;

// The fixture's zone is America/New_York and its locale "en_US_POSIX".
class ZVDateTimeUtilsTest : public DrivloTest {
protected:
    // New York wall-clock time, given with its offset from UTC in hours.
    static NSDate newYork(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int offset = -5) {
        // Local time is UTC plus the offset, so the offset is taken away again: 09:00 at -5
        // becomes 14:00 UTC. The default is winter time; dates in summer time must pass -4, as
        // nothing here works it out from the date.
        return utcDate(y, mo, d, h, mi, s).dateByAddingTimeInterval(-offset * kHour);
    }
    static void useZone(const char* name) { NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(name)); }
    static void useLocale(const char* id) { NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier(id)); }
    // "Now" somewhere else than the fixture's start.
    static void nowIs(NSDate date) {
        // Replaces the current clock, so later calls that ask for the present time see this date.
        Clock::setCurrent(std::make_shared<VirtualClock>(date.timeIntervalSince1970()));
    }
};
}  // namespace

TEST_F(ZVDateTimeUtilsTest, FormatsShowTheLocalDay) {
    // New Year's Eve 22:05 in New York is already New Year's Day in Tokyo.
    NSDate date = utcDate(2024, 1, 1, 3, 5, 9).dateByAddingTimeInterval(0.042);
    struct Case {
        const char* name;
        std::function<std::string(NSDate)> format;
        std::string newYork, tokyo;
    };
    // The same instant is 22:05 on 31 December in New York and 12:05 on 1 January in Tokyo, so the
    // day, month and year all differ between the columns. The 42 milliseconds show up only in the
    // two long formats.
    const Case cases[] = {
        {"stringFromDate", ZVDateTimeUtils::stringFromDate, "31-Dec-2023", "01-Jan-2024"},
        {"timeStringFromDate", ZVDateTimeUtils::timeStringFromDate, "10:05 PM", "12:05 PM"},
        {"monthStringFromDate", ZVDateTimeUtils::monthStringFromDate, "Dec 2023", "Jan 2024"},
        {"yearStringFromDate", ZVDateTimeUtils::yearStringFromDate, "2023", "2024"},
        {"getYearStringFromDate", ZVDateTimeUtils::getYearStringFromDate, "2023", "2024"},
        {"getMonthStringFromDate", ZVDateTimeUtils::getMonthStringFromDate, "2023-Dec", "2024-Jan"},
        {"longDateStringFromDate", ZVDateTimeUtils::longDateStringFromDate, "2023-12-31 22:05:09.042",
         "2024-01-01 12:05:09.042"},
        {"logStringFromDate", ZVDateTimeUtils::logStringFromDate, "2023-12-31 22:05:09.042", "2024-01-01 12:05:09.042"},
        {"stringFromDateWithTime", ZVDateTimeUtils::stringFromDateWithTime, "31-Dec-2023 22:05", "01-Jan-2024 12:05"},
        {"dateNumberFromDate", ZVDateTimeUtils::dateNumberFromDate, "12312023", "01012024"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.format(date), c.newYork) << c.name;
    // The zone changes between two passes over the same functions, so a formatter that held on to
    // the zone of its first use would fail the second pass.
    useZone("Asia/Tokyo");
    for (const Case& c : cases) EXPECT_EQ(c.format(date), c.tokyo) << c.name;
}

TEST_F(ZVDateTimeUtilsTest, LabelsFollowTheUsersLanguage) {
    NSDate date = utcDate(2024, 3, 15, 12);
    useLocale("de_DE");
    // German leaves "März" unshortened but writes "Okt." with a dot, so the labels have to come
    // from the locale's data and not from cutting names to three letters.
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(date), "15-März-2024");
    EXPECT_EQ(ZVDateTimeUtils::monthStringFromDate(utcDate(2024, 10, 15)), "Okt. 2024");
    // Switching back shows that the language is looked up again after a change and not fixed by
    // the first call.
    useLocale("en_US");
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(date), "15-Mar-2024");
}

TEST_F(ZVDateTimeUtilsTest, CloudDatesAreWrittenLocallyAndReadAsGMT) {
    NSDate date = utcDate(2024, 7, 1, 12).dateByAddingTimeInterval(0.25);
    std::string text = ZVDateTimeUtils::longDateStringFromDate(date);
    EXPECT_EQ(text, "2024-07-01 08:00:00.250");
    // Read back, the date moves by New York's offset (-4 h in July).
    EXPECT_EQ(ZVDateTimeUtils::dateFromLongDateString(text), date.dateByAddingTimeInterval(-4 * kHour));
    // With the device on GMT the pair is exact.
    useZone("GMT");
    // Writing uses the device's zone and reading uses GMT, so the two cancel out only when the
    // device itself is on GMT.
    EXPECT_EQ(ZVDateTimeUtils::dateFromLongDateString(ZVDateTimeUtils::longDateStringFromDate(date)), date);

    // Date, time and milliseconds are all required, month 13 does not roll over into the next
    // year, and text left after a complete date makes the whole string invalid.
    for (const char* bad : {"", "2024-07-01", "2024-07-01 08:00:00", "2024-13-01 08:00:00.000", "yesterday",
                            "2024-07-01 08:00:00.250 extra"})
        EXPECT_FALSE(ZVDateTimeUtils::dateFromLongDateString(bad)) << bad;
}

TEST_F(ZVDateTimeUtilsTest, FixedEnglishDatesAreReadAsGMTInAnyLanguage) {
    // Thai locales use the Buddhist calendar by default and Egyptian Arabic has its own digits and
    // month names. Neither may influence how this fixed English format is read.
    for (const char* locale : {"en_US_POSIX", "en_US", "de_DE", "fr_FR", "th_TH", "ar_EG"}) {
        useLocale(locale);
        EXPECT_EQ(ZVDateTimeUtils::getDateFromDateStr("Jan 01 2014"), utcDate(2014, 1, 1)) << locale;
        EXPECT_EQ(ZVDateTimeUtils::getDateFromDateStr("Dec 31 2024"), utcDate(2024, 12, 31)) << locale;
    }
    // 30 February must be refused, not moved to 1 March, and the German "Jän" is not accepted as a
    // month. A trailing space is enough to reject an otherwise good date.
    for (const char* bad : {"", "Jan 32 2014", "Feb 30 2024", "Foo 01 2014", "01 Jan 2014", "Jan 01 2014 ",
                            "Jan 01", "Jän 01 2014"})
        EXPECT_FALSE(ZVDateTimeUtils::getDateFromDateStr(bad)) << bad;
}

TEST_F(ZVDateTimeUtilsTest, DateWithYearIsMidnightUTCOrALocalMoment) {
    // The three-argument form gives midnight UTC, while the six-argument form reads its values in
    // the local zone. The two therefore differ even when the time is 0:00:00: for 15 January the
    // local form is five hours later.
    EXPECT_EQ(ZVDateTimeUtils::dateWithYear(2024, 2, 29), utcDate(2024, 2, 29));
    EXPECT_EQ(ZVDateTimeUtils::dateWithYear(2024, 7, 4, 13, 27, 42), newYork(2024, 7, 4, 13, 27, 42, -4));
    EXPECT_EQ(ZVDateTimeUtils::dateWithYear(2024, 1, 15, 0, 0, 0), newYork(2024, 1, 15));
}

TEST_F(ZVDateTimeUtilsTest, AddDayAtAnHourKeepsTheSeconds) {
    struct Case {
        NSDate from;
        int days, hour, minute;
        NSDate expected;
    };
    // Hour and minute are replaced while the seconds of the starting date stay, which is why each
    // result ends in :42 or :59. Zero days still sets the new time on the same day, and -4 days
    // from 4 July crosses back into June.
    const Case cases[] = {
        {newYork(2024, 7, 4, 13, 27, 42, -4), 1, 8, 0, newYork(2024, 7, 5, 8, 0, 42, -4)},
        {newYork(2024, 7, 4, 13, 27, 42, -4), 0, 21, 30, newYork(2024, 7, 4, 21, 30, 42, -4)},
        {newYork(2024, 7, 4, 13, 27, 42, -4), -4, 7, 5, newYork(2024, 6, 30, 7, 5, 42, -4)},
        // Into summer time: 08:00 on the next day is EDT.
        {newYork(2024, 3, 9, 13, 27, 42, -5), 1, 8, 0, newYork(2024, 3, 10, 8, 0, 42, -4)},
        {newYork(2024, 12, 31, 23, 59, 59, -5), 1, 0, 0, newYork(2025, 1, 1, 0, 0, 59, -5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZVDateTimeUtils::addDay(c.days, c.from, c.hour, c.minute), c.expected)
            << c.from.timeIntervalSince1970() << " +" << c.days;
    // The fraction of a second is carried over as well: 13:27:42.5 becomes 08:00:42.5 on the next
    // day. The small tolerance allows for floating-point rounding.
    NSDate withFraction = newYork(2024, 7, 4, 13, 27, 42, -4).dateByAddingTimeInterval(0.5);
    EXPECT_NEAR(ZVDateTimeUtils::addDay(1, withFraction, 8, 0).timeIntervalSince1970(),
                newYork(2024, 7, 5, 8, 0, 42, -4).timeIntervalSince1970() + 0.5, 1e-6);
}

// With four arguments the amounts are hours, minutes and seconds, so 1, 2, 3 takes away 3600 + 120
// + 3 = 3723 seconds, and a negative amount adds time. With two arguments the amount is days on
// the local calendar: 9:00 on 11 March less three days is 9:00 on 8 March, though only 71 hours
// lie between. The last call has no expectation on its result; negating the smallest int does not
// fit in an int, so it is there to run that edge.
TEST_F(ZVDateTimeUtilsTest, SubtractDateAppliesEveryAmount) {
    NSDate date = NSDate::date();
    EXPECT_EQ(ZVDateTimeUtils::subtractDate(date, 0, 2, 0), date.dateByAddingTimeInterval(-120));
    EXPECT_EQ(ZVDateTimeUtils::subtractDate(date, 1, 2, 3), date.dateByAddingTimeInterval(-3723));
    EXPECT_EQ(ZVDateTimeUtils::subtractDate(date, -1, 0, 0), date.dateByAddingTimeInterval(kHour));
    // Days keep the wall clock across the change to summer time.
    EXPECT_EQ(ZVDateTimeUtils::subtractDate(newYork(2024, 3, 11, 9, 0, 0, -4), 3), newYork(2024, 3, 8, 9));
    // The most negative amount does not overflow.
    ZVDateTimeUtils::subtractDate(date, std::numeric_limits<int>::min());
}

TEST_F(ZVDateTimeUtilsTest, MonthBoundsAreLocalMidnights) {
    struct Case {
        NSDate date;
        NSDate first, last;
    };
    // The last date is the midnight that begins the month's final day, not the month's last
    // moment: 23:59 on 31 December gives 00:00 that same day. February is covered with 29 and with
    // 28 days.
    const Case cases[] = {
        {newYork(2024, 2, 1), newYork(2024, 2, 1), newYork(2024, 2, 29)},
        {newYork(2024, 2, 15, 12), newYork(2024, 2, 1), newYork(2024, 2, 29)},
        // 22:00 on 29 February in New York is already March in UTC.
        {newYork(2024, 2, 29, 22), newYork(2024, 2, 1), newYork(2024, 2, 29)},
        {newYork(2023, 2, 10), newYork(2023, 2, 1), newYork(2023, 2, 28)},
        {newYork(2024, 12, 31, 23, 59), newYork(2024, 12, 1), newYork(2024, 12, 31)},
        {newYork(2024, 4, 30, 10, 0, 0, -4), newYork(2024, 4, 1, 0, 0, 0, -4), newYork(2024, 4, 30, 0, 0, 0, -4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZVDateTimeUtils::getMonthsFirstDate(c.date), c.first) << c.date.timeIntervalSince1970();
        EXPECT_EQ(ZVDateTimeUtils::getMonthsLastDate(c.date), c.last) << c.date.timeIntervalSince1970();
    }
}

TEST_F(ZVDateTimeUtilsTest, NumbersAndDayStartsAreLocal) {
    // 22:00 in New York is 03:00 UTC on 1 January, so reading the fields in UTC would give month 1
    // of 2024.
    NSDate newYearsEve = newYork(2023, 12, 31, 22);  // 2024 in UTC
    EXPECT_EQ(ZVDateTimeUtils::getMonthNumFromDate(newYearsEve), 12);
    EXPECT_EQ(ZVDateTimeUtils::getYearNumFromDate(newYearsEve), 2023);
    EXPECT_EQ(ZVDateTimeUtils::stripTimeFromDate(newYearsEve), newYork(2023, 12, 31));
    // The spring-forward day starts at 00:00 EST.
    EXPECT_EQ(ZVDateTimeUtils::stripTimeFromDate(newYork(2024, 3, 10, 15, 0, 0, -4)), newYork(2024, 3, 10));
}

TEST_F(ZVDateTimeUtilsTest, AddingCalendarUnits) {
    // February has no 31st, so the day is pulled back to the month's last, here the 29th, and the
    // time of day stays.
    EXPECT_EQ(ZVDateTimeUtils::addMonth(1, newYork(2024, 1, 31, 9)), newYork(2024, 2, 29, 9));
    EXPECT_EQ(ZVDateTimeUtils::addMonth(-1, newYork(2024, 3, 31, 9, 0, 0, -4)), newYork(2024, 2, 29, 9));
    EXPECT_EQ(ZVDateTimeUtils::addMonth(12, newYork(2024, 1, 15, 9)), newYork(2025, 1, 15, 9));
    // 29 February is clamped to the 28th in a common year. subtractYear differs and moves on to 1
    // March, so the two cannot be swapped for one another.
    EXPECT_EQ(ZVDateTimeUtils::addYear(1, newYork(2024, 2, 29, 9)), newYork(2025, 2, 28, 9));
    EXPECT_EQ(ZVDateTimeUtils::addYear(-1, newYork(2024, 3, 15, 9, 0, 0, -4)), newYork(2023, 3, 15, 9, 0, 0, -4));
    // Noon to noon on the wall clock, although only 23 hours pass because an hour is skipped that
    // night.
    EXPECT_EQ(ZVDateTimeUtils::addDay(1, newYork(2024, 3, 9, 12)), newYork(2024, 3, 10, 12, 0, 0, -4));
    EXPECT_EQ(ZVDateTimeUtils::addDay(-1, newYork(2024, 3, 1)), newYork(2024, 2, 29));
    EXPECT_EQ(ZVDateTimeUtils::addWeek(1, newYork(2024, 3, 8, 12)), newYork(2024, 3, 15, 12, 0, 0, -4));
    EXPECT_EQ(ZVDateTimeUtils::addWeek(-2, newYork(2024, 3, 15, 12, 0, 0, -4)), newYork(2024, 3, 1, 12));
}

TEST_F(ZVDateTimeUtilsTest, DayCounts) {
    // Calendar days between the days' starts.
    EXPECT_EQ(ZVDateTimeUtils::daysBetweenDate(newYork(2024, 3, 14, 23, 59, 0, -4), newYork(2024, 3, 15, 0, 1, 0, -4)), 1);
    // The sign follows the argument order: a second date that lies earlier gives a negative count.
    EXPECT_EQ(ZVDateTimeUtils::daysBetweenDate(newYork(2024, 3, 15, 0, 1, 0, -4), newYork(2024, 3, 14, 23, 59, 0, -4)), -1);
    // Only the dates matter: from the 9th to the 11th is two days, whatever the times and despite
    // the short day between them.
    EXPECT_EQ(ZVDateTimeUtils::daysBetweenDate(newYork(2024, 3, 9, 1), newYork(2024, 3, 11, 23, 0, 0, -4)), 2);
    EXPECT_EQ(ZVDateTimeUtils::daysBetweenDate(NSDate::date(), NSDate::date()), 0);
    // Whole days between the instants, counted on the local calendar.
    EXPECT_EQ(ZVDateTimeUtils::numberOfDaysFrom(newYork(2024, 3, 14, 23, 59, 0, -4), newYork(2024, 3, 15, 0, 1, 0, -4)), 0);
    // Noon to noon is a full day even though it lasts 23 hours, and one minute less, in the next
    // check, is none. Dividing the seconds by 86400 would give 0 for both.
    EXPECT_EQ(ZVDateTimeUtils::numberOfDaysFrom(newYork(2024, 3, 9, 12), newYork(2024, 3, 10, 12, 0, 0, -4)), 1);
    EXPECT_EQ(ZVDateTimeUtils::numberOfDaysFrom(newYork(2024, 3, 9, 12), newYork(2024, 3, 10, 11, 59, 0, -4)), 0);
    EXPECT_EQ(ZVDateTimeUtils::numberOfDaysFrom(newYork(2024, 3, 20, 12), newYork(2024, 3, 10, 12)), -10);
}

TEST_F(ZVDateTimeUtilsTest, SubtractYearKeepsTheFieldsAndLogsTheYear) {
    SystemLog::startCapture();
    EXPECT_EQ(ZVDateTimeUtils::subtractYear(1, newYork(2024, 3, 15, 8, 30, 15, -4)), newYork(2023, 3, 15, 8, 30, 15, -4));
    // 29 February of a common year is read leniently as 1 March.
    EXPECT_EQ(ZVDateTimeUtils::subtractYear(1, newYork(2024, 2, 29, 10)), newYork(2023, 3, 1, 10));
    // A negative amount moves forward: 2024 becomes 2026, again a common year, so 29 February
    // turns into 1 March.
    EXPECT_EQ(ZVDateTimeUtils::subtractYear(-2, newYork(2024, 2, 29, 10)), newYork(2026, 3, 1, 10));
    auto lines = SystemLog::captured();
    SystemLog::stopCapture();
    // At least one line is expected per call. The lines are then searched for, not indexed, so
    // other output in between does no harm.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DateComp Year 2023"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DateComp Year 2026"), lines.end());
}

// The order is by weekday alone, not by date. Monday 11 March stays ahead of Monday 4 March
// because it comes first in the input, and entries without a "start" go to the end.
TEST_F(ZVDateTimeUtilsTest, SortDateArrRunsMondayToSunday) {
    // Sunday 22:00 in New York is already Monday in UTC.
    NSDate sunday = newYork(2024, 3, 17, 22, 0, 0, -4);
    NSDate saturday = newYork(2024, 3, 16, 9, 0, 0, -4);
    NSDate monday = newYork(2024, 3, 11, 9, 0, 0, -4);
    NSDate wednesday = newYork(2024, 3, 13, 9, 0, 0, -4);
    NSDate earlierMonday = newYork(2024, 3, 4, 9);
    NSDate end = NSDate::date();
    std::vector<DateDictionary> dates = {
        {{"start", sunday}, {"end", end}}, {{"start", saturday}}, {{"end", end}},  // no start: last
        {{"start", monday}},               {{"start", wednesday}}, {{"start", earlierMonday}},
    };
    // An entry without a start becomes nullopt, so its place in the result is compared along with
    // the dates.
    std::vector<std::optional<NSDate>> starts;
    for (const DateDictionary& d : ZVDateTimeUtils::sortDateArr(dates))
        starts.push_back(d.contains("start") ? std::optional(d.at("start")) : std::nullopt);
    // Equal weekdays keep their order.
    EXPECT_EQ(starts, (std::vector<std::optional<NSDate>>{monday, earlierMonday, wednesday, saturday, sunday,
                                                          std::nullopt}));
}

TEST_F(ZVDateTimeUtilsTest, YearBoundsAreTheLocalNewYear) {
    struct Case {
        NSDate now;
        // Both functions are expected to return this one instant.
        NSDate newYear;
    };
    const Case cases[] = {
        {NSDate::date(), newYork(2024, 1, 1)},
        // On 1 January itself: that day, not 31 December.
        {newYork(2024, 1, 1, 0, 30), newYork(2024, 1, 1)},
        // Late on 31 December in New York is already next year in UTC.
        {newYork(2023, 12, 31, 23, 30), newYork(2023, 1, 1)},
        {newYork(2024, 12, 31, 23, 59, 59), newYork(2024, 1, 1)},
        {newYork(2024, 2, 29, 12), newYork(2024, 1, 1)},
    };
    // In the Thai calendar 2024 is the year 2567, so the locale is varied to show that the year is
    // worked out independently of it.
    for (const char* locale : {"en_US_POSIX", "de_DE", "th_TH"}) {
        useLocale(locale);
        for (const Case& c : cases) {
            nowIs(c.now);
            EXPECT_EQ(ZVDateTimeUtils::getFirstDateOfCurrentYear(), c.newYear) << locale << " " << c.now.timeIntervalSince1970();
            // Despite its name, the value expected is 00:00 on 1 January of the current year, not
            // a moment on 31 December. Code that uses it as a bound has to allow for that.
            EXPECT_EQ(ZVDateTimeUtils::getLastDateOfLastYear(), c.newYear) << locale << " " << c.now.timeIntervalSince1970();
        }
    }
}

TEST_F(ZVDateTimeUtilsTest, TicksCountFromYearOne) {
    struct Case {
        double now;
        std::int64_t ticks;
    };
    // One second is 10,000,000 ticks, so half a second before 1970 is 5,000,000 ticks below the
    // base, and the start of year 1 is tick 0.
    const Case cases[] = {
        {0, kTicksAt1970},
        {kStartTime, kTicksAt1970 + 17105040000000000},
        {0.0000001, kTicksAt1970 + 1},
        {-0.5, kTicksAt1970 - 5000000},
        {-62135596800.0, 0},
    };
    for (const Case& c : cases) {
        nowIs(NSDate::dateWithTimeIntervalSince1970(c.now));
        EXPECT_EQ(ZVDateTimeUtils::ticks(), c.ticks) << c.now;
        // A date held in seconds as a double cannot resolve single ticks far from 1970, so the way
        // back is checked to a microsecond.
        EXPECT_NEAR(ZVDateTimeUtils::dateWithTicks(c.ticks).timeIntervalSince1970(), c.now, 1e-6) << c.now;
    }
    EXPECT_EQ(ZVDateTimeUtils::dateWithTicks(kTicksAt1970 + 12345678), NSDate::dateWithTimeIntervalSince1970(1.2345678));
    // Extreme counts give far-off dates, not overflow.
    EXPECT_LT(ZVDateTimeUtils::dateWithTicks(std::numeric_limits<std::int64_t>::min()), NSDate::distantPast());
    EXPECT_GT(ZVDateTimeUtils::dateWithTicks(std::numeric_limits<std::int64_t>::max()), NSDate::distantFuture());
}

TEST_F(ZVDateTimeUtilsTest, CurrentTimeIsInMilliseconds) {
    nowIs(NSDate::dateWithTimeIntervalSince1970(1710504000.1239));
    // The part below a millisecond is cut off, not rounded: .1239 seconds gives 123, not 124.
    EXPECT_EQ(ZVDateTimeUtils::getCurrentTime(), 1710504000123);
    nowIs(NSDate::dateWithTimeIntervalSince1970(0));
    EXPECT_EQ(ZVDateTimeUtils::getCurrentTime(), 0);
}

TEST_F(ZVDateTimeUtilsTest, TheDeviceIdentifierIsMadeOnceAndKept) {
    // getGUID only reports what is stored. It is getuniqueId that creates the identifier on first
    // use, after which both return the same one.
    EXPECT_EQ(ZVDateTimeUtils::getGUID(), "");
    std::string id = ZVDateTimeUtils::getuniqueId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(ZVDateTimeUtils::getuniqueId(), id);
    EXPECT_EQ(ZVDateTimeUtils::getGUID(), id);
    // After a relaunch the settings file still has it.
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("kGUID"), id);
    EXPECT_EQ(ZVDateTimeUtils::getuniqueId(), id);

    // An identifier set from outside replaces the generated one and lasts through a relaunch too;
    // getuniqueId must return it and not make another.
    ZVDateTimeUtils::setGUID("5D1C0A2E-0000-4000-8000-000000000001");
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(ZVDateTimeUtils::getuniqueId(), "5D1C0A2E-0000-4000-8000-000000000001");
}
