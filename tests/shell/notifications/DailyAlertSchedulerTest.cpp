/*
 * Fixes the clock or the locale, then checks the dates and weekday names that the scheduler
 * computes from them, without scheduling any notification.
 */
#include "platform/foundation/NSCalendar.h"
#include "shell/notifications/DailyAlertScheduler.h"
#include "tests/shell/notifications/ReminderFixture.h"

namespace {
class DailyAlertSchedulerTest : public ReminderFixture {};

// The Gregorian calendar numbers weekdays from 1 for Sunday, so Monday is 2 and Wednesday is 4.
int weekday(NSDate date) { return NSCalendar::gregorianCalendar().component(NSCalendarUnitWeekday, date); }
}  // namespace

TEST_F(DailyAlertSchedulerTest, NinetyDayListHasTheFirstWeeksWeekdaysThenMondaysAndWednesdays) {
    startAt(localDate(2024, 3, 18, 10, 0, 5));  // a Monday
    auto dates = DailyAlertScheduler().getSchedule();

    ASSERT_EQ(dates.size(), 29u);  // 5 weekdays, then 12 Mondays and 12 Wednesdays
    for (int d = 0; d < 5; ++d) EXPECT_EQ(dates[d], localDate(2024, 3, 18 + d, 10, 0, 5));
    for (size_t i = 5; i < dates.size(); ++i) EXPECT_TRUE(weekday(dates[i]) == 2 || weekday(dates[i]) == 4) << i;
    EXPECT_EQ(dates[5], localDate(2024, 3, 25, 10, 0, 5));
    // The Wednesdays fall on days 9, 16 and so on up to 86; the next Monday would be day 91,
    // beyond the ninety days.
    EXPECT_EQ(dates.back(), localDate(2024, 6, 12, 10, 0, 5));  // day 86
}

TEST_F(DailyAlertSchedulerTest, WeekdayNamesFollowTheUsersLanguage) {
    DailyAlertScheduler scheduler;
    EXPECT_EQ(scheduler.weekdayNameFromWeekdayNumber(1), "Sunday");
    EXPECT_EQ(scheduler.weekdayNameFromWeekdayNumber(7), "Saturday");
    // Numbers outside 1 to 7 give an empty name, not a wrapped one.
    EXPECT_EQ(scheduler.weekdayNameFromWeekdayNumber(0), "");
    EXPECT_EQ(scheduler.weekdayNameFromWeekdayNumber(8), "");

    // The scheduler already exists here, so the locale has to be read at each call and not kept
    // from construction.
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("de_DE"));
    EXPECT_EQ(scheduler.weekdayNameFromWeekdayNumber(1), "Sonntag");
    EXPECT_EQ(scheduler.weekdayNameFromWeekdayNumber(2), "Montag");
}
