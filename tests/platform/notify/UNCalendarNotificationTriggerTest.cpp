/*
 * Checks how a calendar trigger turns a set of date fields into its next firing date. Two tests
 * ask the trigger directly, first with a table of field sets in the local zone, then with a zone
 * of its own. The last one moves the clock, adds a repeating request to the notification center
 * and compares the dates of the deliveries once the run loop has advanced.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/notify/UNCalendarNotificationTrigger.h"
#include "tests/platform/notify/NotifyTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {
class UNCalendarNotificationTriggerTest : public DrivloTest {};
}  // namespace

// Now is Friday 2024-03-15 08:00:00 EDT. New York moved its clocks from 02:00
// to 03:00 on 2024-03-10 and back from 02:00 to 01:00 on 2024-11-03.
TEST_F(UNCalendarNotificationTriggerTest, NextDateMatchesTheGivenFieldsInTheLocalZone) {
    struct Case {
        const char* name;
        NSDateComponents fields;
        // Empty when the trigger has no next date: the fields match nothing after now, are out of
        // range, or are all absent.
        std::optional<NSDate> expected;
    };
    // Larger fields left out match any value and smaller ones count as zero, so {.minute = 30}
    // gives 08:30:00 today. Weekday 2 is Monday, hence the 18th. 29 February has passed in 2024
    // and is missing from 2025 to 2027, so the search has to go on to 2028.
    const Case cases[] = {
        {"full date", {.year = 2024, .month = 3, .day = 19, .hour = 8, .minute = 0, .second = 5},
         localDate(2024, 3, 19, 8, 0, 5)},
        {"full date, no time: midnight", {.year = 2024, .month = 4, .day = 1}, localDate(2024, 4, 1)},
        {"full date earlier today", {.year = 2024, .month = 3, .day = 15, .hour = 7, .minute = 59}, std::nullopt},
        {"now itself is not next", {.year = 2024, .month = 3, .day = 15, .hour = 8}, std::nullopt},
        {"hour only: later today", {.hour = 9}, localDate(2024, 3, 15, 9)},
        {"hour only: tomorrow", {.hour = 7}, localDate(2024, 3, 16, 7)},
        {"minute only: every hour", {.minute = 30}, localDate(2024, 3, 15, 8, 30)},
        {"weekday and hour", {.hour = 8, .weekday = 2}, localDate(2024, 3, 18, 8)},
        {"month and day next year", {.month = 2, .day = 29}, localDate(2028, 2, 29)},
        {"clock fall back keeps 08:00", {.year = 2024, .month = 11, .day = 4, .hour = 8}, localDate(2024, 11, 4, 8)},
        {"no field", {}, std::nullopt},
        {"hour out of range", {.hour = 24}, std::nullopt},
        {"31 February", {.month = 2, .day = 31}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto trigger = UNCalendarNotificationTrigger::triggerWithDateMatchingComponents(c.fields, false);
        EXPECT_EQ(trigger->nextTriggerDate(), c.expected) << c.name;
    }
}

TEST_F(UNCalendarNotificationTriggerTest, FieldsAreReadInTheTriggersOwnZone) {
    // On 20 March New York is already on summer time and Berlin is not, so they are five hours
    // apart instead of the usual six.
    auto berlin = NSTimeZone::timeZoneWithName("Europe/Berlin");
    ASSERT_TRUE(berlin);
    auto trigger = UNCalendarNotificationTrigger::triggerWithDateMatchingComponents(
        {.year = 2024, .month = 3, .day = 20, .hour = 8}, false, berlin);
    // 08:00 CET is 07:00 UTC, 03:00 EDT.
    EXPECT_EQ(trigger->nextTriggerDate(), localDate(2024, 3, 20, 3));
}

TEST_F(UNCalendarNotificationTriggerTest, RepeatingDailyTriggerSkipsAWallClockTimeTheDayDoesNotHave) {
    // From Friday 2024-03-08: 02:30 does not exist on Sunday the 10th.
    clock().set(localDate(2024, 3, 8, 12).timeIntervalSince1970());
    DeliveryLog log;
    UNUserNotificationCenter::currentNotificationCenter().addNotificationRequest(
        UNNotificationRequest::requestWithIdentifier(
            "Night", {},
            UNCalendarNotificationTrigger::triggerWithDateMatchingComponents({.hour = 2, .minute = 30}, true)));

    // Four days of elapsed time from noon EST end at 13:00 EDT on the 12th, which takes in 02:30
    // on the 9th, 11th and 12th. The 10th is skipped, not moved to 03:30.
    RunLoop::main().advance(4 * 86400);
    std::vector<NSDate> dates;
    for (const auto& e : log.entries) dates.push_back(e.date);
    EXPECT_EQ(dates, (std::vector<NSDate>{localDate(2024, 3, 9, 2, 30), localDate(2024, 3, 11, 2, 30),
                                          localDate(2024, 3, 12, 2, 30)}));
}
