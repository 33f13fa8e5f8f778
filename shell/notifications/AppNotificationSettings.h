#pragma once
#include <string>

#include "platform/foundation/NSDate.h"

// Every local notification of the application: the immediate "FiveSecond"
// notice, the daily reminders ("ReminderAlert %d", Tuesday to Saturday mornings
// of the current two-week window) and the weekly reminders ("WeeklyReminderAlert
// %d", four Mondays from two weeks on). All run on the main thread.
class AppNotificationSettings {
public:
    static AppNotificationSettings& instance();

    // The "FiveSecond" notice with this body, one second from now; it replaces
    // one not yet delivered.
    void scheduleLocalNotification(const std::string& body);
    // The keep-running notice, as "FiveSecond".
    void scheduleAppTerminateAlert();
    // A one-off (unless `repeat`) notice at the date's wall-clock second in the local zone.
    void scheduleLocalNotificationWithIdentifier(const std::string& identifier, NSDate date, const std::string& title,
                                                 const std::string& message, bool repeat);
    // The daily reminders of the window, when the daily reminder switch is on
    // and the window has fewer than 8 days left.
    void scheduleDailyAlert();
    // The four weekly reminders, whatever the switch says.
    void scheduleWeeklyAlert();
    // Withdraws the daily reminders and every other pending and delivered
    // notice, and forgets the daily window's end.
    void resetDailyAlert();
    // Between 07:45:00 and 08:00:00 withdraws the daily reminder due today; the
    // pending list is read on a later turn of the main run loop.
    void removeTodayReminderAlertIfAppIsActive();
    // Whether `date` lies between today 07:45:00 and today 08:00:00, both included.
    bool canRemoveAlert(NSDate date) const;
    // Whether `date` is not earlier than `start` and not later than `end`.
    bool date_isBetweenDate(NSDate date, NSDate start, NSDate end) const;
    // Withdraws the pending request with this identifier, if there is one.
    void removeNotificationWithidentifier(const std::string& identifier);
    // Nothing to check: kept for callers that ask.
    void checkAuthorizationType();

private:
    AppNotificationSettings() = default;
};
