/*
 * Puts reminders on a virtual clock and checks which of them the app withdraws when it becomes
 * active in the morning. Each scheduling case first sets the clock, then schedules through the
 * settings object, moves time on and calls a removal. The outcome is read from three places: the
 * captured log, the delivered notifications and the requests still pending. Other cases ask the
 * date checks directly, with no reminder scheduled, to pin the edges of the window. The order
 * matters, because reminder dates are worked out from the clock at the moment of scheduling.
 */
#include <algorithm>

#include "store/AppSettingManager.h"
#include "tests/shell/notifications/ReminderFixture.h"

namespace {
// Matches a whole line exactly, so the expected text must include the reminder's identifier and
// its formatted date.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One moment on Tuesday 19 March and whether the daily reminder is withdrawn then. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct WithdrawalCase {
    const char* name;
    int hour, minute, second;
    bool withdraws;
};

// Daily reminders scheduled on Monday 2024-03-18 10:00:05; the first is due
// Tuesday at 08:00:05, as is a weekly reminder put on the same morning.
class ReminderWithdrawalTest : public ReminderFixture, public ::testing::WithParamInterface<WithdrawalCase> {
protected:
    void SetUp() override {
        ReminderFixture::SetUp();
        AppSettingManager::setIsDailyReminderAlert(true);
        startAt(localDate(2024, 3, 18, 10, 0, 5));
        settings.scheduleDailyAlert();
        // Due at the same second as the first daily reminder, so its later delivery shows that
        // withdrawal goes by identifier and not by due time alone.
        settings.scheduleLocalNotificationWithIdentifier("WeeklyReminderAlert 1", localDate(2024, 3, 19, 8, 0, 5),
                                                         "Start using Drivlo", "weekly", false);
    }
};
}  // namespace

// Only the clock differs between the cases. At 08:00:01 the reminder is still pending for four
// more seconds, yet it stays because the window has closed; at 08:01 it has already been delivered
// while the clock moved, so there is nothing left to withdraw.
TEST_P(ReminderWithdrawalTest, TodaysDailyReminderIsWithdrawnOnlyFrom0745To0800) {
    const WithdrawalCase& c = GetParam();
    advanceTo(localDate(2024, 3, 19, c.hour, c.minute, c.second));
    settings.scheduleLocalNotification("trip completed");  // due today too, one second on

    settings.removeTodayReminderAlertIfAppIsActive();
    // Lets work queued on the run loop finish before the log and the pending requests are read.
    RunLoop::main().runUntilIdle();

    EXPECT_EQ(contains(logLines(), "Removing Today's Alert ReminderAlert 1, Date 19-Mar-2024 08:00"), c.withdraws);
    // By 08:10 everything due this morning has arrived, except a withdrawn reminder.
    advanceTo(localDate(2024, 3, 19, 8, 10));
    std::vector<std::string> delivered;
    for (const auto& n : center.deliveredNotifications()) delivered.push_back(n->request->identifier());
    // Arrival order depends on the case: "FiveSecond" comes first at 07:44 but last at 08:01.
    // Sorting makes one expected list serve both.
    std::sort(delivered.begin(), delivered.end());
    std::vector<std::string> expected = {"FiveSecond", "WeeklyReminderAlert 1"};
    // Position 1 keeps the expected list sorted, between "FiveSecond" and "WeeklyReminderAlert 1".
    if (!c.withdraws) expected.insert(expected.begin() + 1, "ReminderAlert 1");
    EXPECT_EQ(delivered, expected);
    EXPECT_EQ(pendingDates().size(), 9u);  // "ReminderAlert 2" to "ReminderAlert 10"
}

INSTANTIATE_TEST_SUITE_P(
    Times, ReminderWithdrawalTest,
    ::testing::Values(WithdrawalCase{"at0744", 7, 44, 0, false}, WithdrawalCase{"at0744_59", 7, 44, 59, false},
                      WithdrawalCase{"at0745", 7, 45, 0, true}, WithdrawalCase{"at0750", 7, 50, 0, true},
                      WithdrawalCase{"at0800", 8, 0, 0, true}, WithdrawalCase{"at0800_01", 8, 0, 1, false},
                      WithdrawalCase{"at0801", 8, 1, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderFixture, UnreadableRequestIsLoggedAndTheOthersAreStillExamined) {
    AppSettingManager::setIsDailyReminderAlert(true);
    startAt(localDate(2024, 3, 18, 10, 0, 5));
    // Added first, with a date already past: its trigger has no next date.
    settings.scheduleLocalNotificationWithIdentifier("ReminderAlert 99", localDate(2024, 3, 1, 8), "t", "b", false);
    settings.scheduleDailyAlert();
    // 07:50 is inside the window, so "ReminderAlert 1" is due for withdrawal if the loop gets past
    // the request without a date.
    advanceTo(localDate(2024, 3, 19, 7, 50));

    settings.removeTodayReminderAlertIfAppIsActive();
    RunLoop::main().runUntilIdle();

    EXPECT_TRUE(contains(logLines(), "Trigger Date exception the trigger has no next date"));
    EXPECT_TRUE(contains(logLines(), "Removing Today's Alert ReminderAlert 1, Date 19-Mar-2024 08:00"));
    EXPECT_EQ(pendingDates().count("ReminderAlert 1"), 0u);
}

TEST_F(ReminderFixture, WithdrawalWindowIsTodayFrom0745To0800BothIncluded) {
    // Noon is itself outside the window, so the answers below depend on the date passed in; the
    // clock only supplies the day.
    startAt(localDate(2024, 3, 19, 12));
    struct Case {
        NSDate date;
        bool inside;
    };
    // Each edge is tried on the second and one second beyond it. The last two dates have a fitting
    // time of day but belong to yesterday and tomorrow.
    for (const Case& c : {Case{localDate(2024, 3, 19, 7, 44, 59), false}, Case{localDate(2024, 3, 19, 7, 45), true},
                          Case{localDate(2024, 3, 19, 7, 52, 30), true}, Case{localDate(2024, 3, 19, 8), true},
                          Case{localDate(2024, 3, 19, 8, 0, 1), false}, Case{localDate(2024, 3, 18, 7, 50), false},
                          Case{localDate(2024, 3, 20, 7, 50), false}})
        EXPECT_EQ(settings.canRemoveAlert(c.date), c.inside) << c.date.timeIntervalSince1970();

    const NSDate start = localDate(2024, 3, 19, 7, 45), end = localDate(2024, 3, 19, 8);
    EXPECT_TRUE(settings.date_isBetweenDate(start, start, end));
    EXPECT_TRUE(settings.date_isBetweenDate(end, start, end));
    EXPECT_FALSE(settings.date_isBetweenDate(start, end, start));  // an empty span holds nothing
}

// The window is today's, for the day and zone of the moment asked: it moves
// on at midnight (a 23-hour day included) and with a change of zone.
TEST_F(ReminderFixture, WithdrawalWindowMovesWithTheDayAndTheZone) {
    startAt(localDate(2024, 3, 9, 7, 50));
    EXPECT_TRUE(settings.canRemoveAlert(localDate(2024, 3, 9, 7, 50)));
    advanceTo(localDate(2024, 3, 9, 23, 59, 59));
    EXPECT_TRUE(settings.canRemoveAlert(localDate(2024, 3, 9, 7, 50)));
    advanceTo(localDate(2024, 3, 10, 0, 0));  // the day clocks go forward
    EXPECT_FALSE(settings.canRemoveAlert(localDate(2024, 3, 9, 7, 50)));
    // The window follows the wall clock. Counting 7 hours 45 minutes from midnight would give
    // 08:45 on this day, because an hour is skipped at 02:00, and this check would fail.
    EXPECT_TRUE(settings.canRemoveAlert(localDate(2024, 3, 10, 7, 45)));
    EXPECT_FALSE(settings.canRemoveAlert(localDate(2024, 3, 10, 8, 0, 1)));
    advanceTo(localDate(2024, 3, 11, 0, 0));
    EXPECT_FALSE(settings.canRemoveAlert(localDate(2024, 3, 10, 7, 50)));
    EXPECT_TRUE(settings.canRemoveAlert(localDate(2024, 3, 11, 7, 50)));

    // Midnight in New York is 21:00 the day before in Los Angeles.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("America/Los_Angeles"));
    // Inside only when 07:50 is read in Los Angeles time, since 07:50 in New York is 04:50 there.
    EXPECT_TRUE(settings.canRemoveAlert(localDate(2024, 3, 10, 7, 50)));
    EXPECT_FALSE(settings.canRemoveAlert(localDate(2024, 3, 11, 7, 50)));
}

TEST_F(ReminderFixture, RemoveNotificationWithIdentifierRemovesThatRequestWherePending) {
    startAt(localDate(2024, 3, 18, 10, 0, 5));
    settings.scheduleWeeklyAlert();
    settings.removeNotificationWithidentifier("WeeklyReminderAlert 3");
    // An identifier that matches no request changes nothing: four were scheduled and three remain.
    settings.removeNotificationWithidentifier("unknown");
    auto pending = pendingDates();
    EXPECT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending.count("WeeklyReminderAlert 3"), 0u);
}
