/*
 * Checks the dates of the four weekly reminders and that they arrive only when the app has not
 * been launched for two weeks. One case schedules from several starting days and compares the
 * pending requests. The other repeats the scheduling as launches would and lets the virtual clock
 * run on to see what is delivered.
 */
#include "store/AppSettingManager.h"
#include "tests/shell/notifications/ReminderFixture.h"

namespace {
using Dates = std::vector<NSDate>;
class WeeklyReminderTest : public ReminderFixture {};
}  // namespace

// The first date is the first Monday on or after today plus 14 days. From Wednesday 20 March that
// day is Wednesday 3 April, which gives Monday 8 April; from Sunday 17 March it is Sunday 31
// March, which gives 1 April.
TEST_F(WeeklyReminderTest, FourMondaysOnOrAfterTheDayTwoWeeksFromNow) {
    struct Case {
        const char* name;
        NSDate now;
        Dates mondays;  // at 08:00, with the seconds of the moment of scheduling
    };
    const Case cases[] = {
        {"from a Monday: that day two weeks on", localDate(2024, 3, 18, 10, 0, 5),
         {localDate(2024, 4, 1, 8, 0, 5), localDate(2024, 4, 8, 8, 0, 5), localDate(2024, 4, 15, 8, 0, 5),
          localDate(2024, 4, 22, 8, 0, 5)}},
        {"from a Wednesday", localDate(2024, 3, 20, 21, 30, 17),
         {localDate(2024, 4, 8, 8, 0, 17), localDate(2024, 4, 15, 8, 0, 17), localDate(2024, 4, 22, 8, 0, 17),
          localDate(2024, 4, 29, 8, 0, 17)}},
        {"from a Sunday", localDate(2024, 3, 17, 6, 0, 0),
         {localDate(2024, 4, 1, 8), localDate(2024, 4, 8, 8), localDate(2024, 4, 15, 8), localDate(2024, 4, 22, 8)}},
        {"across the end of daylight saving time", localDate(2024, 10, 21, 10, 0, 5),
         {localDate(2024, 11, 4, 8, 0, 5), localDate(2024, 11, 11, 8, 0, 5), localDate(2024, 11, 18, 8, 0, 5),
          localDate(2024, 11, 25, 8, 0, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's requests before the clock is set, which may go backwards: the
        // third case starts three days before the second.
        UNUserNotificationCenter::resetForTesting();
        startAt(c.now);

        settings.scheduleWeeklyAlert();  // whatever the daily switch says (off here)

        EXPECT_EQ(pendingDates(), numbered("WeeklyReminderAlert", c.mondays));
        for (const auto& request : center.pendingNotificationRequests())
            EXPECT_EQ(request->content().title, "Start using Drivlo");
    }
}

TEST_F(WeeklyReminderTest, ArriveOnlyAfterTwoWeeksWithoutALaunch) {
    DeliveryLog log;
    startAt(localDate(2024, 3, 18, 10, 0, 5));
    // A launch every 13 days moves them on before the first one is due.
    for (int launch = 0; launch < 4; ++launch) {
        // Scheduling again must replace the earlier set. On 18 March the first is due on 1 April
        // at 08:00:05, but the next launch on 31 March moves it to 15 April.
        settings.scheduleWeeklyAlert();
        RunLoop::main().advance(13 * 86400);
    }
    EXPECT_TRUE(log.entries.empty());

    // Then no launch: the last one (Friday 26 April) set the Mondays from 13 May on.
    advanceTo(localDate(2024, 6, 30));
    Dates delivered;
    for (const auto& e : log.entries) delivered.push_back(e.date);
    // The clock ran on to 30 June, past three more Mondays, so this also shows that the reminders
    // do not repeat.
    EXPECT_EQ(delivered, (Dates{localDate(2024, 5, 13, 8, 0, 5), localDate(2024, 5, 20, 8, 0, 5),
                                localDate(2024, 5, 27, 8, 0, 5), localDate(2024, 6, 3, 8, 0, 5)}));
}
