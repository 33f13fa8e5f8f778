/*
 * Checks how NSCalendar splits an instant into local components, builds one from components, adds
 * components to it and counts the units between two. Expected instants come from utcDate and
 * hand-given offsets, so they do not depend on the calendar's own zone rules. Tests share the
 * fixture's gregorian calendar, which is made again once the zone is pinned, and may change its
 * zone; the last test changes the current locale instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/NSCalendar.h"
#include "tests/platform/foundation/DateTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {
constexpr double kHour = 3600;

// The fixture's zone is America/New_York (UTC-5 in winter, UTC-4 in summer).
class NSCalendarTest : public DrivloTest {
protected:
    // Made after the fixture has pinned the zone.
    void SetUp() override {
        // The base class must go first: it pins the zone that the calendar made on the next line
        // is meant to pick up.
        DrivloTest::SetUp();
        gregorian = NSCalendar::gregorianCalendar();
    }
    // Initialised with the fixture object, before SetUp runs; SetUp replaces this value before a
    // test body uses it.
    NSCalendar gregorian = NSCalendar::gregorianCalendar();

    // Local New York wall-clock time, given as its UTC instant and offset in hours.
    static NSDate newYork(int y, int mo, int d, int h, int mi, int offsetHours) {
        // Reads the wall-clock time as if it were UTC, then takes the offset away: 08:00 at -4
        // becomes 08:00 + 4 h = 12:00 UTC. The caller must give the offset in force on that date.
        return utcDate(y, mo, d, h, mi).dateByAddingTimeInterval(-offsetHours * kHour);
    }
};
}  // namespace

TEST_F(NSCalendarTest, ComponentsAreTheLocalWallClock) {
    // 2024-03-15 12:00:00.25 UTC is 08:00:00.25 EDT, a Friday.
    NSDate date = NSDate::dateWithTimeIntervalSince1970(kStartTime + 0.25);
    // Without a unit mask the components read below are filled in. Weekdays count from Sunday as
    // 1, so Friday is 6, and 0.25 s is exact in binary, so the nanoseconds can be compared
    // exactly.
    NSDateComponents c = gregorian.components(date);
    EXPECT_EQ(c.era, 1);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(c.hour, 8);
    EXPECT_EQ(c.minute, 0);
    EXPECT_EQ(c.second, 0);
    EXPECT_EQ(c.nanosecond, 250'000'000);
    EXPECT_EQ(c.weekday, 6);

    NSDateComponents some = gregorian.components(NSCalendarUnitYear | NSCalendarUnitHour, date);
    // The comparison covers the whole struct, so a unit that was not asked for must stay unset.
    EXPECT_EQ(some, (NSDateComponents{.year = 2024, .hour = 8}));
    EXPECT_EQ(gregorian.component(NSCalendarUnitWeekday, date), 6);

    // A new zone changes the reading, not the instant: the same date shows hour 8 in New York and
    // 12 in GMT.
    gregorian.setTimeZone(NSTimeZone::GMT());
    EXPECT_EQ(gregorian.timeZone().name(), "GMT");
    EXPECT_EQ(gregorian.component(NSCalendarUnitHour, date), 12);
}

// Fields out of range carry into the next unit: month 13 of 2024 is January 2025, and hour 24 is
// the next day's midnight. Missing time fields count as zero. Expected offsets are those of the
// resulting date, so 15 March 2024 uses -4, five days after the clocks changed.
TEST_F(NSCalendarTest, DateFromComponentsIsLenient) {
    struct Case {
        NSDateComponents components;
        NSDate expected;
    };
    const Case cases[] = {
        // Day 0 is the last day of the month before.
        {{.year = 2024, .month = 3, .day = 0}, newYork(2024, 2, 29, 0, 0, -5)},
        {{.year = 2023, .month = 3, .day = 0}, newYork(2023, 2, 28, 0, 0, -5)},
        {{.year = 2025, .month = 1, .day = 0}, newYork(2024, 12, 31, 0, 0, -5)},
        {{.year = 2024, .month = 13, .day = 1}, newYork(2025, 1, 1, 0, 0, -5)},
        {{.year = 2024, .month = 1, .day = 32}, newYork(2024, 2, 1, 0, 0, -5)},
        {{.year = 2024, .month = 7, .day = 4, .hour = 24}, newYork(2024, 7, 5, 0, 0, -4)},
        {{.year = 2024, .month = 7, .day = 4, .hour = 9, .minute = 30, .second = 15},
         newYork(2024, 7, 4, 9, 30, -4).dateByAddingTimeInterval(15)},
        // A day wins over a weekday that does not match it.
        {{.year = 2024, .month = 3, .day = 15, .weekday = 1}, newYork(2024, 3, 15, 0, 0, -4)},
    };
    for (const Case& c : cases) {
        auto date = gregorian.dateFromComponents(c.components);
        ASSERT_TRUE(date);
        EXPECT_EQ(date->timeIntervalSince1970(), c.expected.timeIntervalSince1970())
            << c.components.year.value_or(0) << "-" << c.components.month.value_or(0) << "-"
            << c.components.day.value_or(0);
    }
    auto withNanos = gregorian.dateFromComponents({.year = 2024, .month = 7, .day = 4, .nanosecond = 500'000'000});
    EXPECT_DOUBLE_EQ(withNanos->timeIntervalSince1970(), newYork(2024, 7, 4, 0, 0, -4).timeIntervalSince1970() + 0.5);
}

// The day number is kept where the target month has it and otherwise drops to that month's last
// day. The wall-clock time is kept as well: 31 March 10:00 at -4 less one month is 29 February
// 10:00 at -5, so the offset must be looked up again for the new date.
TEST_F(NSCalendarTest, AddingMonthsAtMonthEndsStaysInTheShorterMonth) {
    struct Case {
        NSDate from;
        NSDateComponents add;
        NSDate expected;
    };
    const Case cases[] = {
        {newYork(2024, 1, 31, 10, 0, -5), {.month = 1}, newYork(2024, 2, 29, 10, 0, -5)},
        {newYork(2023, 1, 31, 10, 0, -5), {.month = 1}, newYork(2023, 2, 28, 10, 0, -5)},
        {newYork(2024, 3, 31, 10, 0, -4), {.month = 1}, newYork(2024, 4, 30, 10, 0, -4)},
        {newYork(2024, 3, 31, 10, 0, -4), {.month = -1}, newYork(2024, 2, 29, 10, 0, -5)},
        {newYork(2024, 2, 29, 10, 0, -5), {.year = 1}, newYork(2025, 2, 28, 10, 0, -5)},
        {newYork(2024, 12, 31, 10, 0, -5), {.month = 2}, newYork(2025, 2, 28, 10, 0, -5)},
        // Larger units first: to 29 February, then one day on.
        {newYork(2024, 1, 31, 10, 0, -5), {.month = 1, .day = 1}, newYork(2024, 3, 1, 10, 0, -5)},
    };
    for (const Case& c : cases) {
        auto date = gregorian.dateByAddingComponents(c.add, c.from);
        ASSERT_TRUE(date);
        EXPECT_EQ(date->timeIntervalSince1970(), c.expected.timeIntervalSince1970()) << c.from.timeIntervalSince1970();
    }
}

TEST_F(NSCalendarTest, DaylightSavingDaysInNewYork) {
    // Spring forward on 2024-03-10: the day has 23 hours.
    NSDate springNoon = newYork(2024, 3, 10, 12, 0, -4);
    NSDate springStart = gregorian.startOfDayForDate(springNoon);
    // Midnight on the 10th is still at -5, hence 05:00 UTC, while the next midnight is at -4,
    // hence 04:00 UTC: 23 hours apart.
    EXPECT_EQ(springStart, utcDate(2024, 3, 10, 5));
    // Noon plus 12 hours is exactly midnight on the 11th, so a moment that already starts a day is
    // its own start.
    EXPECT_EQ(gregorian.startOfDayForDate(springNoon.dateByAddingTimeInterval(12 * kHour)), utcDate(2024, 3, 11, 4));
    // Fall back on 2024-11-03: the day has 25 hours.
    NSDate fallStart = gregorian.startOfDayForDate(newYork(2024, 11, 3, 23, 0, -5));
    // 23:00 is at -5 but that day's midnight was at -4. Simply taking 23 hours off would give
    // 05:00 UTC, which is 01:00 local time, an hour too late.
    EXPECT_EQ(fallStart, utcDate(2024, 11, 3, 4));

    // A day keeps the wall-clock time; 24 hours do not.
    NSDate saturdayNoon = newYork(2024, 3, 9, 12, 0, -5);
    EXPECT_EQ(*gregorian.dateByAddingComponents({.day = 1}, saturdayNoon), springNoon);
    // Noon on the 9th is 17:00 UTC and noon on the 10th is 16:00 UTC. Twenty-four real hours after
    // the first is therefore 13:00 on the 10th.
    EXPECT_EQ(springNoon.timeIntervalSinceDate(saturdayNoon), 23 * kHour);
    EXPECT_EQ(*gregorian.dateByAddingComponents({.hour = 24}, saturdayNoon), newYork(2024, 3, 10, 13, 0, -4));
    EXPECT_EQ(*gregorian.dateByAddingComponents({.day = 1}, springStart), utcDate(2024, 3, 11, 4));

    // Calendar days between the two noons count one, not 23/24 of one.
    EXPECT_EQ(gregorian.components(NSCalendarUnitDay, saturdayNoon, springNoon).day, 1);
    EXPECT_EQ(gregorian.components(NSCalendarUnitDay, springNoon, saturdayNoon).day, -1);
}

TEST_F(NSCalendarTest, StartOfDayWhereMidnightWasSkipped) {
    // Sao Paulo moved its clocks from 00:00 to 01:00 on 2018-11-04.
    gregorian.setTimeZone(*NSTimeZone::timeZoneWithName("America/Sao_Paulo"));
    // Local time ran at UTC-3 up to the change, so the missing midnight falls at 03:00 UTC, when
    // the clocks already show 01:00. That first moment that exists is the start of the day.
    EXPECT_EQ(gregorian.startOfDayForDate(utcDate(2018, 11, 4, 15)), utcDate(2018, 11, 4, 3));
}

TEST_F(NSCalendarTest, DifferencesCountWholeUnitsLargestFirst) {
    NSDate from = newYork(2024, 1, 31, 10, 0, -5);
    NSDate to = newYork(2024, 3, 1, 11, 30, -5).dateByAddingTimeInterval(0.5);
    // Each unit is counted from where the larger one ended: 31 January 10:00 plus a month is 29
    // February 10:00, plus a day is 1 March 10:00, which leaves 1 h 30 min and half a second.
    // Seconds are not asked for, and the half second goes into nanosecond.
    NSDateComponents d = gregorian.components(
        NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitNanosecond,
        from, to);
    EXPECT_EQ(d.month, 1);  // to 29 February
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.hour, 1);
    EXPECT_EQ(d.minute, 30);
    EXPECT_EQ(d.nanosecond, 500'000'000);
}

TEST_F(NSCalendarTest, ArithmeticKeepsTheFractionOfASecond) {
    NSDate date = NSDate::dateWithTimeIntervalSince1970(kStartTime + 0.0004);
    auto later = gregorian.dateByAddingComponents({.month = 1}, date);
    // Doubles near 1.7e9 are about 2.4e-7 apart, so the fraction can be compared to a microsecond
    // but not exactly.
    EXPECT_NEAR(later->timeIntervalSince1970() - std::floor(later->timeIntervalSince1970()), 0.0004, 1e-6);
}

TEST_F(NSCalendarTest, TheCurrentCalendarIsTheLocalesOwn) {
    EXPECT_EQ(NSCalendar::currentCalendar().calendarIdentifier(), "gregorian");
    // currentCalendar follows the locale set here, while gregorianCalendar does not. The Buddhist
    // year is 543 ahead: 2024 + 543 = 2567.
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("th_TH"));
    NSCalendar buddhist = NSCalendar::currentCalendar();
    EXPECT_EQ(buddhist.calendarIdentifier(), "buddhist");
    EXPECT_EQ(buddhist.component(NSCalendarUnitYear, utcDate(2024, 6, 1)), 2567);
    EXPECT_EQ(NSCalendar::gregorianCalendar().component(NSCalendarUnitYear, utcDate(2024, 6, 1)), 2024);

    // A Japanese year only means something with its era.
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("ja_JP@calendar=japanese"));
    NSCalendar japanese = NSCalendar::currentCalendar();
    NSDateComponents c = japanese.components(NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitMonth |
                                                 NSCalendarUnitDay,
                                             newYork(2024, 6, 1, 12, 0, -4));
    EXPECT_EQ(c.year, 6);  // Reiwa 6
    // No hour was asked for, so noon comes back as the start of that day.
    EXPECT_EQ(japanese.dateFromComponents(c), newYork(2024, 6, 1, 0, 0, -4));
}
