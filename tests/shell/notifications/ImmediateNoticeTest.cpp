/*
 * Checks the notices that are shown almost at once, for a finished trip or an app being closed.
 * Both requests carry the same identifier, so a later one takes the place of one still waiting,
 * and DeliveryLog shows what arrived and when.
 */
#include "platform/notify/ApplicationBadge.h"
#include "platform/notify/UNTimeIntervalNotificationTrigger.h"
#include "tests/shell/notifications/ReminderFixture.h"

namespace {
class ImmediateNoticeTest : public ReminderFixture {};
const std::string kKeepRunning =
    "Keep it running ! To automatically detect and track your mileage, Open and run the App in the background";
}  // namespace

TEST_F(ImmediateNoticeTest, FiveSecondNoticeIsDeliveredOneSecondLaterWithTheIconsBadge) {
    // A number other than zero shows that the request copies the icon's current badge, so that
    // delivery leaves it at 3.
    ApplicationBadge::setApplicationIconBadgeNumber(3);
    DeliveryLog log;
    settings.scheduleLocalNotification("12.5 mi trip completed. Estimated deduction $ 8.40. Click to open.");

    auto pending = center.pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1u);
    const auto& request = *pending[0];
    EXPECT_EQ(request.identifier(), "FiveSecond");
    EXPECT_EQ(request.content().title, "");
    EXPECT_TRUE(request.content().defaultSound);
    EXPECT_EQ(request.content().badge, 3);
    auto trigger = std::dynamic_pointer_cast<UNTimeIntervalNotificationTrigger>(request.trigger());
    ASSERT_TRUE(trigger);
    // The delay is one second, whatever the identifier "FiveSecond" suggests.
    EXPECT_EQ(trigger->timeInterval(), 1.0);
    EXPECT_FALSE(trigger->repeats());

    RunLoop::main().advance(1);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].body, "12.5 mi trip completed. Estimated deduction $ 8.40. Click to open.");
    EXPECT_DOUBLE_EQ(log.entries[0].date.timeIntervalSince1970(), kStartTime + 1);
    EXPECT_EQ(ApplicationBadge::applicationIconBadgeNumber(), 3);
}

TEST_F(ImmediateNoticeTest, NoticeScheduledBeforeDeliveryReplacesTheWaitingOne) {
    DeliveryLog log;
    settings.scheduleLocalNotification("trip completed");
    // Half a second is too short for the first notice to be delivered, so the second call still
    // finds it waiting.
    RunLoop::main().advance(0.5);
    settings.scheduleAppTerminateAlert();
    EXPECT_EQ(center.pendingNotificationRequests().size(), 1u);

    RunLoop::main().advance(5);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].identifier, "FiveSecond");
    EXPECT_EQ(log.entries[0].body, kKeepRunning);
    // The delay starts again with the replacement: 0.5 seconds before the second call plus 1
    // second makes 1.5.
    EXPECT_DOUBLE_EQ(log.entries[0].date.timeIntervalSince1970(), kStartTime + 1.5);
}
