/*
 * Runs the daily reminder schedule against a simulated clock and compares the pending
 * notifications with the mornings expected. A call to scheduleDailyAlert depends on three things:
 * the reminder setting, the current date and the stored end of the two-week window. More than
 * seven days before that end it does nothing, at exactly seven it schedules and keeps the end, and
 * with fewer it also stores a new end. The setting and the stored end outlive a single call, so
 * tests that loop over cases clear or overwrite the end each time.
 */
#include "store/AppSettingManager.h"
#include "store/ZVDateTimeUtils.h"
#include "tests/shell/notifications/ReminderFixture.h"

namespace {
using Dates = std::vector<NSDate>;

class DailyReminderTest : public ReminderFixture {
protected:
    void SetUp() override {
        ReminderFixture::SetUp();
        // With this setting off scheduleDailyAlert does nothing, so the tests start with it on.
        AppSettingManager::setIsDailyReminderAlert(true);
    }

    // Tuesday to Saturday of the week starting on Monday `day` of March 2024 and the next, at 08:00:05.
    static Dates tuesdayToSaturdayMornings(int month, int monday) {
        // Each weekday is reminded on the following morning, which is why Friday's reminder lands
        // on Saturday and none falls on Sunday or Monday. For monday = 18 this gives 19 to 23 and
        // 26 to 30 March.
        Dates dates;
        for (int week : {0, 7})
            for (int d = 1; d <= 5; ++d) dates.push_back(localDate(2024, month, monday + week + d, 8, 0, 5));
        return dates;
    }
};
}  // namespace

TEST_F(DailyReminderTest, FirstScheduleOnAMondayGivesTenRemindersTuesdayToSaturdayMornings) {
    struct Case {
        const char* name;
        int monday;
    };
    // The first window crosses the change to daylight saving time on 10 March.
    for (const Case& c : {Case{"across the clock change", 4}, Case{"plain fortnight", 18}}) {
        SCOPED_TRACE(c.name);
        // Pending requests and the stored end are both cleared, so that the second case is a first
        // schedule too and not a continuation of the window from the first.
        UNUserNotificationCenter::resetForTesting();
        AppSettingManager::setDailyAlertExpiryDate(std::nullopt);
        startAt(localDate(2024, 3, c.monday, 10, 0, 5));

        settings.scheduleDailyAlert();

        // Compares identifiers and dates together: the requests must be "ReminderAlert 1" to
        // "ReminderAlert 10" in date order.
        EXPECT_EQ(pendingDates(), numbered("ReminderAlert", tuesdayToSaturdayMornings(3, c.monday)));
        for (const auto& request : center.pendingNotificationRequests()) {
            EXPECT_EQ(request->content().title, "Start using Drivlo");
            EXPECT_EQ(request->content().body,
                      "It's time to turn on your App to automatically track mileage from trips");
            EXPECT_TRUE(request->content().defaultSound);
            EXPECT_FALSE(request->content().badge);
            EXPECT_FALSE(request->trigger()->repeats());
        }
        // The window ends two weeks later at 08:00.
        auto end = AppSettingManager::dailyAlertExpiryDate();
        ASSERT_TRUE(end);
        auto endFields = NSCalendar::gregorianCalendar().components(*end);
        // From 18 March 10:00:05 to 1 April 08:00 is two hours short of 14 full days, so the
        // result of 14 shows that calendar days are counted, not elapsed time.
        EXPECT_EQ(ZVDateTimeUtils::daysBetweenDate(NSDate::date(), *end), 14);
        EXPECT_EQ(endFields.hour, 8);
        EXPECT_EQ(endFields.minute, 0);
    }
}

TEST_F(DailyReminderTest, RemindersArriveOnTheirMorningsOverTwoWeeks) {
    startAt(localDate(2024, 3, 18, 10, 0, 5));
    DeliveryLog log;
    settings.scheduleDailyAlert();

    // Goes past the end of the window, two days after the last reminder of 30 March, so that a
    // surplus reminder would be recorded as well.
    advanceTo(localDate(2024, 4, 1, 10));

    Dates delivered;
    for (const auto& e : log.entries) delivered.push_back(e.date);
    EXPECT_EQ(delivered, tuesdayToSaturdayMornings(3, 18));
    EXPECT_EQ(log.identifiers().front(), "ReminderAlert 1");
    EXPECT_EQ(log.identifiers().back(), "ReminderAlert 10");
    EXPECT_TRUE(center.pendingNotificationRequests().empty());
}

TEST_F(DailyReminderTest, SecondCallTheSameDaySchedulesNothing) {
    startAt(localDate(2024, 3, 18, 10, 0, 5));
    settings.scheduleDailyAlert();
    const auto end = AppSettingManager::dailyAlertExpiryDate();
    // Empties the list so that whatever is pending after the second call can only come from that
    // call.
    center.removeAllPendingNotificationRequests();

    // An hour later it is still the same day with 14 days left, well outside the last week.
    RunLoop::main().advance(3600);
    settings.scheduleDailyAlert();

    EXPECT_TRUE(center.pendingNotificationRequests().empty());
    EXPECT_EQ(AppSettingManager::dailyAlertExpiryDate(), end);
}

// Now is Wednesday 2024-03-20 10:00:05; the window's stored end varies.
TEST_F(DailyReminderTest, OnlyTheWindowsLastWeekSchedulesAndSevenDaysLeftKeepsTheEnd) {
    const NSDate now = localDate(2024, 3, 20, 10, 0, 5);
    // New ends keep the five seconds of the current time, while the stored ends below lie on the
    // full minute. In the case with 14 days left the two differ by those five seconds alone,
    // enough to show an end that was wrongly rewritten.
    const NSDate newEnd = localDate(2024, 4, 3, 8, 0, 5);
    // Weekdays Wednesday 20 March to Tuesday 2 April, each reminded the next morning.
    const Dates mornings = {localDate(2024, 3, 21, 8, 0, 5), localDate(2024, 3, 22, 8, 0, 5),
                            localDate(2024, 3, 23, 8, 0, 5), localDate(2024, 3, 26, 8, 0, 5),
                            localDate(2024, 3, 27, 8, 0, 5), localDate(2024, 3, 28, 8, 0, 5),
                            localDate(2024, 3, 29, 8, 0, 5), localDate(2024, 3, 30, 8, 0, 5),
                            localDate(2024, 4, 2, 8, 0, 5),  localDate(2024, 4, 3, 8, 0, 5)};
    struct Case {
        const char* name;
        NSDate storedEnd;
        bool schedules;
        NSDate endAfter;
    };
    // The rows surround the limit of seven days. An end that lies today or in the past counts as
    // fewer than seven days left and so starts a new window.
    const Case cases[] = {
        {"8 days left", localDate(2024, 3, 28, 8), false, localDate(2024, 3, 28, 8)},
        {"14 days left", localDate(2024, 4, 3, 8), false, localDate(2024, 4, 3, 8)},
        {"exactly 7 days left", localDate(2024, 3, 27, 8), true, localDate(2024, 3, 27, 8)},
        {"6 days left", localDate(2024, 3, 26, 8), true, newEnd},
        {"ends today", localDate(2024, 3, 20, 8), true, newEnd},
        {"ended long ago", localDate(2023, 12, 1, 8), true, newEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UNUserNotificationCenter::resetForTesting();
        startAt(now);
        // Puts the stored end in place directly, which spares the test from running an earlier
        // schedule to reach each state.
        AppSettingManager::setDailyAlertExpiryDate(c.storedEnd);

        settings.scheduleDailyAlert();

        // Where nothing is to be scheduled, the empty list of dates turns into an empty set of
        // expected requests.
        EXPECT_EQ(pendingDates(), numbered("ReminderAlert", c.schedules ? mornings : Dates{}));
        EXPECT_EQ(AppSettingManager::dailyAlertExpiryDate(), c.endAfter);
    }
}

TEST_F(DailyReminderTest, LaterCallsMoveTheRemindersOnlyInTheWindowsLastWeek) {
    startAt(localDate(2024, 3, 18, 10, 0, 5));
    settings.scheduleDailyAlert();
    // A launch a week later, on the day with exactly 7 days left: ten reminders
    // from that day on, replacing those of the same numbers.
    advanceTo(localDate(2024, 3, 25, 10, 0, 5));
    // Numbers 6 to 10 of the first schedule are still waiting here. The new requests reuse their
    // identifiers and replace them, so ten are pending and not fifteen.
    settings.scheduleDailyAlert();
    auto pending = pendingDates();
    ASSERT_EQ(pending.size(), 10u);
    EXPECT_EQ(pending.at("ReminderAlert 1"), localDate(2024, 3, 26, 8, 0, 5));
    // Ten weekdays from Monday 25 March end on Friday 5 April, reminded on the 6th. That is later
    // than the window's end of 1 April, which stays as it was.
    EXPECT_EQ(pending.at("ReminderAlert 10"), localDate(2024, 4, 6, 8, 0, 5));
    EXPECT_EQ(AppSettingManager::dailyAlertExpiryDate(), localDate(2024, 4, 1, 8, 0, 5));

    // The next day (6 left) starts a new window.
    advanceTo(localDate(2024, 3, 26, 10, 0, 5));
    settings.scheduleDailyAlert();
    EXPECT_EQ(pendingDates().at("ReminderAlert 1"), localDate(2024, 3, 27, 8, 0, 5));
    // The new end is 14 days after the day of this call: 26 March plus 14 is 9 April.
    EXPECT_EQ(AppSettingManager::dailyAlertExpiryDate(), localDate(2024, 4, 9, 8, 0, 5));
}

TEST_F(DailyReminderTest, SwitchOffSchedulesNothingAndResetRemovesEveryNotice) {
    AppSettingManager::setIsDailyReminderAlert(false);
    startAt(localDate(2024, 3, 18, 10, 0, 5));
    settings.scheduleDailyAlert();
    EXPECT_TRUE(center.pendingNotificationRequests().empty());
    // A call with the setting off must not store an end either, or the first call after switching
    // on would find a window already running.
    EXPECT_FALSE(AppSettingManager::dailyAlertExpiryDate());

    AppSettingManager::setIsDailyReminderAlert(true);
    settings.scheduleDailyAlert();
    settings.scheduleWeeklyAlert();
    settings.scheduleLocalNotification("delivered");
    // Both immediate notices share one identifier. This second lets the first be delivered;
    // otherwise the next call would replace it and nothing would be in the delivered list.
    RunLoop::main().advance(1);
    settings.scheduleLocalNotification("pending");
    // Ten daily reminders, four from the weekly alert and the one waiting notice.
    ASSERT_EQ(center.pendingNotificationRequests().size(), 15u);
    ASSERT_EQ(center.deliveredNotifications().size(), 1u);

    AppSettingManager::setIsDailyReminderAlert(false);
    // The reset reaches beyond the daily reminders: the weekly alerts, the waiting notice and the
    // delivered one have to go too.
    settings.resetDailyAlert();
    EXPECT_TRUE(center.pendingNotificationRequests().empty());
    EXPECT_TRUE(center.deliveredNotifications().empty());

    // Switching off forgets the window, so on again schedules a fresh window at
    // once, not only in the old window's last week.
    EXPECT_FALSE(AppSettingManager::dailyAlertExpiryDate());
    AppSettingManager::setIsDailyReminderAlert(true);
    settings.scheduleDailyAlert();
    EXPECT_EQ(center.pendingNotificationRequests().size(), 10u);
    EXPECT_TRUE(AppSettingManager::dailyAlertExpiryDate());
}

TEST_F(DailyReminderTest, WeekendsAreSkippedInAnyLanguageAndCalendar) {
    // German weeks start on Monday, Arabic (Egypt) ones on Saturday; Thai dates
    // count in the Buddhist era and Saudi ones in the Islamic calendar.
    for (const char* locale : {"en_US_POSIX", "de_DE", "ar_EG", "th_TH", "ar_SA"}) {
        SCOPED_TRACE(locale);
        UNUserNotificationCenter::resetForTesting();
        // Without this the second locale would find 14 days left in the window of the first and
        // schedule nothing.
        AppSettingManager::setDailyAlertExpiryDate(std::nullopt);
        NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier(locale));
        startAt(localDate(2024, 3, 18, 10, 0, 5));

        settings.scheduleDailyAlert();

        // The expected mornings are the same for each locale, so Saturday and Sunday are the
        // skipped days even where the local weekend falls on others.
        EXPECT_EQ(pendingDates(), numbered("ReminderAlert", tuesdayToSaturdayMornings(3, 18)));
    }
}
