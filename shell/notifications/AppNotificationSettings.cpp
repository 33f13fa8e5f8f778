/*
 * Schedules the application's local reminders and withdraws them again. Daily and weekly dates
 * come from DailyAlertScheduler, and each becomes its own calendar request; a separate path shows
 * a single message almost at once. Identifiers tie the parts together: scheduling numbers them
 * from 1, and withdrawal recognises a daily reminder by the first word. Withdrawing today's
 * reminder works only in the minutes before it is due, a window cached per thread until the local
 * day or time zone changes.
 */
#include "shell/notifications/AppNotificationSettings.h"

#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/StringFormat.h"
#include "platform/notify/ApplicationBadge.h"
#include "platform/notify/UNCalendarNotificationTrigger.h"
#include "platform/notify/UNTimeIntervalNotificationTrigger.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "shell/notifications/DailyAlertScheduler.h"
#include "store/AppSettingManager.h"
#include "store/ZVDateTimeUtils.h"
#include "store/logging/FileLogger.h"

namespace {
// Shared by all immediate messages: a new request replaces one still pending under the same
// identifier.
const std::string kImmediateIdentifier = "FiveSecond";
const std::string kDailyIdentifierFormat = "ReminderAlert %d";
// Must stay equal to the first word of the daily format, or today's reminder is no longer
// recognised for withdrawal.
const std::string kDailyIdentifierPrefix = "ReminderAlert";
const std::string kWeeklyIdentifierFormat = "WeeklyReminderAlert %d";
const std::string kReminderTitle = "Start using Drivlo";
const std::string kReminderBody = "It's time to turn on your App to automatically track mileage from trips";
const std::string kKeepRunningBody =
    "Keep it running ! To automatically detect and track your mileage, Open and run the App in the background";
constexpr double kImmediateDelay = 1.0;
// Also the end of the withdrawal window, so moving the reminder means checking the 7:45 start
// below as well.
constexpr int kReminderHour = 8;
constexpr int kWithdrawFromHour = 7;
constexpr int kWithdrawFromMinute = 45;

// The day of `now` at the given wall-clock time.
NSDate todayAt(const NSCalendar& calendar, NSDate now, int hour, int minute) {
    // Only year, month and day are read, so the time of `now` cannot leak in: 14:20 with 7 and 45
    // gives 07:45:00 that same day.
    NSDateComponents fields = calendar.components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, now);
    fields.hour = hour;
    fields.minute = minute;
    fields.second = 0;
    // Every Gregorian day of a real zone names an instant.
    return calendar.dateFromComponents(fields).value_or(now);
}

// Today's withdrawal window, worked out once a local day and zone: the
// detector's tick asks for it every half minute.
struct WithdrawalWindow {
    // Compared on each call, since a change of zone moves both the day's limits and the wall-clock
    // window.
    NSTimeZone zone;
    NSDate dayStart, nextDayStart;
    NSDate from, to;
};

// The time arguments count only when the window is rebuilt and are not compared with the kept one,
// so callers on a thread must pass the same values. The reference stays bound to that thread's
// copy, which a later call may overwrite.
const WithdrawalWindow& todaysWithdrawalWindow(int fromHour, int fromMinute, int toHour) {
    thread_local std::optional<WithdrawalWindow> kept;
    const NSDate now = NSDate::date();
    const NSTimeZone zone = NSTimeZone::localTimeZone();
    // The test against dayStart catches a clock set back to an earlier day; nextDayStart already
    // belongs to the new day, hence >=.
    if (!kept || !(kept->zone == zone) || now < kept->dayStart || now >= kept->nextDayStart) {
        const NSCalendar calendar = NSCalendar::gregorianCalendar();
        // The 36 hours must count from midnight: they end at 13:00 the next day after a 23-hour
        // day and at 11:00 after a 25-hour one. Counted from 20:00 they would skip a day.
        const NSDate dayStart = calendar.startOfDayForDate(now);
        // Days last 23 to 25 hours: 36 hours on is always within the next one.
        const NSDate nextDayStart = calendar.startOfDayForDate(dayStart.dateByAddingTimeInterval(36 * 3600));
        kept = WithdrawalWindow{zone, dayStart, nextDayStart, todayAt(calendar, now, fromHour, fromMinute),
                                todayAt(calendar, now, toHour, 0)};
    }
    return *kept;
}

bool isSameDay(NSDate a, NSDate b) { return ZVDateTimeUtils::daysBetweenDate(a, b) == 0; }

// Splits at each single space, so two spaces in a row yield an empty word; "ReminderAlert 3" gives
// "ReminderAlert" and "3".
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, ' ');) words.push_back(word);
    return words;
}

void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }

// Today's daily reminder, or nothing. Throws when the request cannot be read.
std::optional<NSDate> todaysReminderDate(const UNNotificationRequest& request) {
    auto trigger = request.trigger();
    if (!trigger) throw std::runtime_error("the request has no trigger");
    std::optional<NSDate> next = trigger->nextTriggerDate();
    if (!next) throw std::runtime_error("the trigger has no next date");
    // The date is checked before the identifier, so a request of another kind with no readable
    // date also throws.
    if (!isSameDay(*next, NSDate::date())) return std::nullopt;
    std::vector<std::string> words = wordsOf(request.identifier());
    // Whole words are compared, which keeps "WeeklyReminderAlert 2" from being taken for a daily
    // reminder.
    if (words.size() < 2 || words[0] != kDailyIdentifierPrefix) return std::nullopt;
    return next;
}
}  // namespace

AppNotificationSettings& AppNotificationSettings::instance() {
    static AppNotificationSettings settings;
    return settings;
}

void AppNotificationSettings::scheduleLocalNotification(const std::string& body) {
    UNMutableNotificationContent content;
    content.body = localizedUserNotificationStringForKey(body);
    content.defaultSound = true;
    // Repeats the current badge number, so the message leaves the icon's count unchanged.
    content.badge = ApplicationBadge::applicationIconBadgeNumber();
    auto trigger = UNTimeIntervalNotificationTrigger::triggerWithTimeInterval(kImmediateDelay, false);
    UNUserNotificationCenter::currentNotificationCenter().addNotificationRequest(
        UNNotificationRequest::requestWithIdentifier(kImmediateIdentifier, content, trigger));
}

void AppNotificationSettings::scheduleAppTerminateAlert() { scheduleLocalNotification(kKeepRunningBody); }

void AppNotificationSettings::scheduleLocalNotificationWithIdentifier(const std::string& identifier, NSDate date,
                                                                      const std::string& title,
                                                                      const std::string& message, bool repeat) {
    NSCalendar calendar = NSCalendar::gregorianCalendar();
    // With every field from year to second fixed, the trigger matches one moment. Daily and weekly
    // reminders therefore pass false for `repeat` and add one request per date.
    NSDateComponents fields = calendar.components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay |
                                                      NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond,
                                                  date);
    UNMutableNotificationContent content;
    content.title = localizedUserNotificationStringForKey(title);
    content.body = localizedUserNotificationStringForKey(message);
    content.defaultSound = true;
    // Passing the calendar's own zone makes the fields mean the same instant they were split from.
    auto trigger = UNCalendarNotificationTrigger::triggerWithDateMatchingComponents(fields, repeat, calendar.timeZone());
    UNUserNotificationCenter::currentNotificationCenter().addNotificationRequest(
        UNNotificationRequest::requestWithIdentifier(identifier, content, trigger));
}

void AppNotificationSettings::scheduleDailyAlert() {
    if (!AppSettingManager::isDailyReminderAlert()) return;
    auto dates = DailyAlertScheduler().getNewSchedule();
    // Without a new schedule, reminders already pending stay as they are.
    if (!dates) return;
    int n = 0;
    // Here addDay gets 1, where the weekly loop passes 0, so each reminder falls on the day after
    // its scheduled date. Three dates become "ReminderAlert 1" to "ReminderAlert 3".
    for (NSDate date : *dates)
        scheduleLocalNotificationWithIdentifier(stringWithFormat(kDailyIdentifierFormat, ++n),
                                                ZVDateTimeUtils::addDay(1, date, kReminderHour, 0), kReminderTitle,
                                                kReminderBody, false);
}

// Does not consult the daily reminder setting, so that choice is left to the caller.
void AppNotificationSettings::scheduleWeeklyAlert() {
    int n = 0;
    for (NSDate monday : DailyAlertScheduler().getWeeklySchedule())
        scheduleLocalNotificationWithIdentifier(stringWithFormat(kWeeklyIdentifierFormat, ++n),
                                                ZVDateTimeUtils::addDay(0, monday, kReminderHour, 0), kReminderTitle,
                                                kReminderBody, false);
}

void AppNotificationSettings::resetDailyAlert() {
    std::vector<std::string> identifiers;
    if (auto dates = DailyAlertScheduler().getNewSchedule())
        for (size_t n = 1; n <= dates->size(); ++n) identifiers.push_back(stringWithFormat(kDailyIdentifierFormat, n));
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    center.removePendingNotificationRequestsWithIdentifiers(identifiers);
    center.removeAllDeliveredNotifications();
    // Clears more than the numbered daily reminders: weekly ones and a waiting immediate message
    // go too, and must be scheduled again if still wanted.
    center.removeAllPendingNotificationRequests();
    // The reminders are gone, so is their window: switched on again, the
    // reminders come at once instead of in the old window's last week.
    AppSettingManager::setDailyAlertExpiryDate(std::nullopt);
}

void AppNotificationSettings::removeTodayReminderAlertIfAppIsActive() {
    if (!canRemoveAlert(NSDate::date())) return;
    // The handler may run after this method has returned; it captures nothing, so it does not
    // depend on this object.
    UNUserNotificationCenter::currentNotificationCenter().getPendingNotificationRequestsWithCompletionHandler(
        [](std::vector<std::shared_ptr<UNNotificationRequest>> requests) {
            for (const auto& request : requests) {
                // Caught per request, so one that cannot be read is logged and the remaining ones
                // are still examined.
                try {
                    std::optional<NSDate> due = todaysReminderDate(*request);
                    if (!due) continue;
                    log(stringWithFormat("Removing Today's Alert %@, Date %@", request->identifier(),
                                         ZVDateTimeUtils::stringFromDateWithTime(*due)));
                    UNUserNotificationCenter::currentNotificationCenter()
                        .removePendingNotificationRequestsWithIdentifiers({request->identifier()});
                } catch (const std::exception& e) {
                    log(stringWithFormat("Trigger Date exception %@", e.what()));
                }
            }
        });
}

bool AppNotificationSettings::canRemoveAlert(NSDate date) const {
    const auto& window = todaysWithdrawalWindow(kWithdrawFromHour, kWithdrawFromMinute, kReminderHour);
    return date_isBetweenDate(date, window.from, window.to);
}

bool AppNotificationSettings::date_isBetweenDate(NSDate date, NSDate start, NSDate end) const {
    // Both ends count: with the window above, 07:45:00 and 08:00:00 pass and 08:00:01 does not.
    return date >= start && date <= end;
}

// Needs the full identifier, number included, and affects pending requests only; a notification
// already delivered stays.
void AppNotificationSettings::removeNotificationWithidentifier(const std::string& identifier) {
    UNUserNotificationCenter::currentNotificationCenter().removePendingNotificationRequestsWithIdentifiers(
        {identifier});
}

void AppNotificationSettings::checkAuthorizationType() {}
