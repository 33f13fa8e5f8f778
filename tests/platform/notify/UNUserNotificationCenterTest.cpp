/*
 * Drives the shared notification center on a simulated clock and follows requests from being
 * added, through pending, to being delivered, opened or removed. Nothing is delivered until the
 * run loop turns, so the tests add requests, advance the loop by exact amounts and then compare
 * three views: the delivery log, the pending identifiers and the center's delivered list. A
 * recording delegate adds the callbacks for presenting and opening. The center is shared state, so
 * its delegate, observers and lists last until they are removed or the center is reset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/notify/ApplicationBadge.h"
#include "platform/notify/UNCalendarNotificationTrigger.h"
#include "platform/notify/UNTimeIntervalNotificationTrigger.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "tests/platform/notify/NotifyTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Strings = std::vector<std::string>;

// Keeps the center's calls in order as "present <identifier>" and "open <identifier>". The center
// holds its delegate weakly, so a test must keep its own shared_ptr for as long as it expects
// events.
class RecordingDelegate : public UNUserNotificationCenterDelegate {
public:
    void willPresentNotification(UNUserNotificationCenter&, const std::shared_ptr<UNNotification>& notification,
                                 std::function<void(UNNotificationPresentationOptions)> completionHandler) override {
        events.push_back("present " + notification->request->identifier());
        // The handler runs before this method returns, so the center has its answer within the
        // same turn.
        completionHandler(UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionSound |
                          UNNotificationPresentationOptionAlert);
    }
    void didReceiveNotificationResponse(UNUserNotificationCenter&, const UNNotificationResponse& response,
                                        std::function<void()> completionHandler) override {
        events.push_back("open " + response.notification->request->identifier());
        completionHandler();
    }
    Strings events;
};

class UNUserNotificationCenterTest : public DrivloTest {
protected:
    // The same reference is used after resetForTesting(), so a reset must clear the center in
    // place and not replace the object.
    UNUserNotificationCenter& center = UNUserNotificationCenter::currentNotificationCenter();

    void advance(double s) { RunLoop::main().advance(s); }

    // Builds a one-shot request. The interval counts from the moment the request is added, not
    // from the moment it is built.
    static std::shared_ptr<UNNotificationRequest> inSeconds(const std::string& id, double seconds,
                                                             const std::string& body = "") {
        UNMutableNotificationContent content;
        content.body = body;
        return UNNotificationRequest::requestWithIdentifier(
            id, content, UNTimeIntervalNotificationTrigger::triggerWithTimeInterval(seconds, false));
    }
    // Splits the date into fields from year to second and builds a one-shot trigger from them. As
    // the year is among them, the fields can match one instant at most, and a past date has no
    // later match. Fractions of a second are lost.
    static std::shared_ptr<UNNotificationRequest> at(const std::string& id, NSDate date) {
        NSDateComponents fields = NSCalendar::gregorianCalendar().components(
            NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
                NSCalendarUnitMinute | NSCalendarUnitSecond,
            date);
        return UNNotificationRequest::requestWithIdentifier(
            id, {}, UNCalendarNotificationTrigger::triggerWithDateMatchingComponents(fields, false));
    }
};
}  // namespace

TEST_F(UNUserNotificationCenterTest, TimeIntervalRequestIsDeliveredThatLongAfterItWasAdded) {
    DeliveryLog log;
    auto delegate = std::make_shared<RecordingDelegate>();
    center.setDelegate(delegate);
    center.addNotificationRequest(inSeconds("FiveSecond", 1, "trip completed"));

    // Stops one millisecond short of the due time and then goes the rest of the way, which catches
    // a delivery that comes early as well as one that comes late.
    advance(0.999);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(pendingIdentifiers(), Strings{"FiveSecond"});

    advance(0.001);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].identifier, "FiveSecond");
    EXPECT_EQ(log.entries[0].body, "trip completed");
    EXPECT_DOUBLE_EQ(log.entries[0].date.timeIntervalSince1970(), kStartTime + 1);
    EXPECT_EQ(delegate->events, Strings{"present FiveSecond"});
    // Delivery moves a one-shot request from the pending list to the delivered one.
    EXPECT_TRUE(pendingIdentifiers().empty());
    ASSERT_EQ(center.deliveredNotifications().size(), 1u);
    EXPECT_EQ(center.deliveredNotifications()[0]->request->identifier(), "FiveSecond");

    // An hour more brings no second delivery, since the trigger does not repeat.
    advance(3600);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(UNUserNotificationCenterTest, RequestWithAPendingIdentifierReplacesIt) {
    DeliveryLog log;
    center.addNotificationRequest(inSeconds("FiveSecond", 1, "first"));
    center.addNotificationRequest(inSeconds("Other", 1, "other"));
    advance(0.5);
    center.addNotificationRequest(inSeconds("FiveSecond", 1, "second"));
    // The replacement goes to the end of the list: "Other" now comes first although it was added
    // after the original "FiveSecond".
    EXPECT_EQ(pendingIdentifiers(), (Strings{"Other", "FiveSecond"}));

    advance(0.6);  // the replaced request's instant passes without a delivery
    EXPECT_EQ(log.identifiers(), Strings{"Other"});

    // The second request was added at 0.5 s with an interval of 1 s, so it is due at 1.5 s. The
    // steps so far make 0.5 + 0.6 = 1.1 s, and 0.4 s more reaches it.
    advance(0.4);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].body, "second");
    EXPECT_DOUBLE_EQ(log.entries[1].date.timeIntervalSince1970(), kStartTime + 1.5);
}

TEST_F(UNUserNotificationCenterTest, CalendarRequestIsDeliveredAtItsDate) {
    DeliveryLog log;
    const NSDate due = localDate(2024, 3, 19, 8, 0, 5);
    // 08:00:05 EDT is 12:00:05 UTC: the fields are read in the local zone.
    ASSERT_DOUBLE_EQ(due.timeIntervalSince1970(), kStartTime + 4 * 86400 + 5);
    center.addNotificationRequest(at("ReminderAlert 1", due));
    // The planned date can be read as soon as the request is added, without a turn of the run
    // loop.
    EXPECT_EQ(center.scheduledDeliveryDate("ReminderAlert 1"), due);

    advance(due.timeIntervalSinceNow() - 1);
    EXPECT_TRUE(log.entries.empty());
    // Goes one second beyond the due time. The logged date must still be the due date itself, not
    // the time at which the advance ended.
    advance(2);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].date, due);
    EXPECT_TRUE(pendingIdentifiers().empty());
}

TEST_F(UNUserNotificationCenterTest, RequestForAPastDateStaysPendingAndNeverFires) {
    DeliveryLog log;
    auto request = at("Past", localDate(2024, 3, 14, 8));
    center.addNotificationRequest(request);
    EXPECT_FALSE(request->trigger()->nextTriggerDate());
    // Well over a year, so a trigger that ignored the year field and matched 14 March again in
    // 2025 would show up here.
    advance(86400 * 400);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(pendingIdentifiers(), Strings{"Past"});
}

TEST_F(UNUserNotificationCenterTest, RemovedRequestsAreNotDelivered) {
    DeliveryLog log;
    for (const char* id : {"A", "B", "C", "D"}) center.addNotificationRequest(inSeconds(id, 10));

    // An identifier with no pending request is ignored, and the others in the same call are still
    // removed.
    center.removePendingNotificationRequestsWithIdentifiers({"B", "D", "unknown"});
    EXPECT_EQ(pendingIdentifiers(), (Strings{"A", "C"}));
    advance(10);
    EXPECT_EQ(log.identifiers(), (Strings{"A", "C"}));

    center.addNotificationRequest(inSeconds("E", 10));
    center.removeAllPendingNotificationRequests();
    advance(10);
    // Still the two from before: "E" was dropped while pending, and clearing the pending requests
    // leaves the delivered notices alone.
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(center.deliveredNotifications().size(), 2u);

    center.removeAllDeliveredNotifications();
    EXPECT_TRUE(center.deliveredNotifications().empty());
}

TEST_F(UNUserNotificationCenterTest, QueriesAnswerOnALaterTurnWithTheStateAtTheCall) {
    center.addNotificationRequest(inSeconds("A", 5));
    center.addNotificationRequest(inSeconds("B", 1));
    advance(1);
    // An optional list tells "not answered yet" from "answered with an empty list", which a plain
    // vector could not do.
    std::optional<Strings> pending, delivered;
    center.getPendingNotificationRequestsWithCompletionHandler([&](auto requests) {
        pending.emplace();
        for (const auto& r : requests) pending->push_back(r->identifier());
    });
    center.getDeliveredNotifications([&](auto notifications) {
        delivered.emplace();
        for (const auto& n : notifications) delivered->push_back(n->request->identifier());
    });
    // Neither handler may run inside the query call. After one second "B" has been delivered and
    // "A", due at five, is still pending, so the two answers differ.
    EXPECT_FALSE(pending);
    EXPECT_FALSE(delivered);

    RunLoop::main().runUntilIdle();
    EXPECT_EQ(pending, Strings{"A"});
    EXPECT_EQ(delivered, Strings{"B"});
}

TEST_F(UNUserNotificationCenterTest, AddCompletionComesLaterAndANullRequestIsRefused) {
    // An answer holds the error text, or nothing when the request was accepted.
    std::vector<std::optional<std::string>> answers;
    center.addNotificationRequest(inSeconds("A", 1), [&](auto error) { answers.push_back(error); });
    // A null request is reported through its completion handler, on a later turn like any other
    // answer, and leaves the pending list as it was.
    center.addNotificationRequest(nullptr, [&](auto error) { answers.push_back(error); });
    EXPECT_TRUE(answers.empty());
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0]);
    EXPECT_TRUE(answers[1]);
    EXPECT_EQ(pendingIdentifiers(), Strings{"A"});
}

TEST_F(UNUserNotificationCenterTest, RepeatingTriggerKeepsOneDeliveredNoticePerIdentifier) {
    DeliveryLog log;
    UNMutableNotificationContent content;
    center.addNotificationRequest(UNNotificationRequest::requestWithIdentifier(
        "Every minute", content, UNTimeIntervalNotificationTrigger::triggerWithTimeInterval(60, true)));

    // Deliveries fall at 60, 120 and 180 s, the last one exactly at the end of the advance.
    advance(180);
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_DOUBLE_EQ(log.entries[2].date.timeIntervalSince1970(), kStartTime + 180);
    // A repeating request stays pending after it has been delivered, ready for its next date.
    EXPECT_EQ(pendingIdentifiers(), Strings{"Every minute"});
    // A later notice takes the place of the earlier one with the same identifier, so the log has
    // three entries while the delivered list has one, dated like the third.
    ASSERT_EQ(center.deliveredNotifications().size(), 1u);
    EXPECT_EQ(center.deliveredNotifications()[0]->date, log.entries[2].date);
}

TEST_F(UNUserNotificationCenterTest, DelegateIsHeldWeaklyAndObserversCanBeRemoved) {
    auto delegate = std::make_shared<RecordingDelegate>();
    center.setDelegate(delegate);
    // Expires as soon as the test lets go of the delegate, unless the center holds a strong
    // reference to it.
    std::weak_ptr<RecordingDelegate> gone = delegate;
    delegate.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(center.delegate(), nullptr);

    int calls = 0;
    auto token = center.addDeliveryObserver([&](const auto&) { ++calls; });
    // A null observer is not registered and gets token 0, which therefore cannot stand for a real
    // registration.
    EXPECT_EQ(center.addDeliveryObserver(nullptr), 0u);
    center.addNotificationRequest(inSeconds("A", 1));
    advance(1);  // delivered without a delegate
    EXPECT_EQ(calls, 1);

    center.removeDeliveryObserver(token);
    center.addNotificationRequest(inSeconds("B", 1));
    advance(1);
    EXPECT_EQ(calls, 1);
    // "B" was delivered too, so removing the observer stopped the calls and not the delivery.
    EXPECT_EQ(center.deliveredNotifications().size(), 2u);
}

TEST_F(UNUserNotificationCenterTest, OpeningADeliveredNoticeTellsTheDelegate) {
    auto delegate = std::make_shared<RecordingDelegate>();
    center.setDelegate(delegate);
    center.addNotificationRequest(inSeconds("FiveSecond", 1));

    EXPECT_FALSE(center.openDeliveredNotification("FiveSecond"));  // not delivered yet
    advance(1);
    EXPECT_TRUE(center.openDeliveredNotification("FiveSecond"));
    EXPECT_EQ(delegate->events, (Strings{"present FiveSecond", "open FiveSecond"}));

    // Clearing the delivered list leaves nothing to open, so the same identifier is refused again.
    center.removeAllDeliveredNotifications();
    EXPECT_FALSE(center.openDeliveredNotification("FiveSecond"));
}

TEST_F(UNUserNotificationCenterTest, DeliveredBadgeSetsTheIconNumber) {
    // Starts from a number other than zero to show that a notice's badge replaces the old number:
    // 5 is expected, not 2 + 5 = 7.
    ApplicationBadge::setApplicationIconBadgeNumber(2);
    UNMutableNotificationContent content;
    content.badge = 5;
    center.addNotificationRequest(UNNotificationRequest::requestWithIdentifier(
        "Badged", content, UNTimeIntervalNotificationTrigger::triggerWithTimeInterval(1, false)));
    center.addNotificationRequest(inSeconds("Plain", 2));

    advance(1);
    EXPECT_EQ(ApplicationBadge::applicationIconBadgeNumber(), 5);
    advance(1);  // a notice without a badge leaves it
    EXPECT_EQ(ApplicationBadge::applicationIconBadgeNumber(), 5);

    // A negative number is stored as 0.
    ApplicationBadge::setApplicationIconBadgeNumber(-3);
    EXPECT_EQ(ApplicationBadge::applicationIconBadgeNumber(), 0);
}

TEST_F(UNUserNotificationCenterTest, ResetDropsPendingRequestsEvenWhenTheirTimersAreStillQueued) {
    center.addNotificationRequest(inSeconds("A", 1));
    // The run loop may still hold the timer for "A" after the reset. When it runs it must find no
    // request to deliver, which is why the test then advances past the due time of one second.
    UNUserNotificationCenter::resetForTesting();
    DeliveryLog log;  // registered after the reset, which also drops observers
    advance(5);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(center.deliveredNotifications().empty());
}

TEST_F(UNUserNotificationCenterTest, RequestWithoutTriggerIsDeliveredOnTheNextTurn) {
    DeliveryLog log;
    center.addNotificationRequest(UNNotificationRequest::requestWithIdentifier("Now", {}, nullptr));
    // Even without a trigger the delivery does not happen inside the add call, so a caller can
    // finish its own work first.
    EXPECT_TRUE(log.entries.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.identifiers(), Strings{"Now"});
}

TEST_F(UNUserNotificationCenterTest, BadRequestsAndTriggersAreRefusedClearly) {
    EXPECT_THROW(UNNotificationRequest::requestWithIdentifier("", {}, nullptr), std::invalid_argument);
    // NaN and infinity need a check of their own: NaN compares false with everything, so a test
    // such as interval <= 0 would let it through, and an infinite interval would never come due.
    for (double interval : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_THROW(UNTimeIntervalNotificationTrigger::triggerWithTimeInterval(interval, false),
                     std::invalid_argument)
            << interval;
    // The lower limit for a repeating interval is 60 s, that value included. One-shot triggers
    // have no such limit: other tests here use 1 s.
    EXPECT_THROW(UNTimeIntervalNotificationTrigger::triggerWithTimeInterval(59, true), std::invalid_argument);
    EXPECT_NO_THROW(UNTimeIntervalNotificationTrigger::triggerWithTimeInterval(60, true));
}
