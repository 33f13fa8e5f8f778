/*
 * Turns one fixed interval into delivery dates by adding it to a base: the moment of adding for
 * the first delivery, the previous delivery's instant for a repeat.
 */
#include "platform/notify/UNTimeIntervalNotificationTrigger.h"

#include <cmath>
#include <stdexcept>

namespace {
constexpr double kShortestRepeat = 60;
}  // namespace

UNTimeIntervalNotificationTrigger::UNTimeIntervalNotificationTrigger(double timeInterval, bool repeats)
    : UNNotificationTrigger(repeats), timeInterval_(timeInterval) {
    // Written as a negated comparison so that NaN is refused too; infinity passes it and needs the
    // second test.
    if (!(timeInterval > 0) || !std::isfinite(timeInterval))
        throw std::invalid_argument("time interval must be greater than 0");
    // A repeating 59.9 throws and 60 passes, while a one-shot may be as short as 0.5.
    if (repeats && timeInterval < kShortestRepeat)
        throw std::invalid_argument("time interval must be at least 60 if repeating");
}

std::shared_ptr<UNTimeIntervalNotificationTrigger> UNTimeIntervalNotificationTrigger::triggerWithTimeInterval(
    double timeInterval, bool repeats) {
    return std::make_shared<UNTimeIntervalNotificationTrigger>(timeInterval, repeats);
}

std::optional<NSDate> UNTimeIntervalNotificationTrigger::nextTriggerDate() const {
    return NSDate::date().dateByAddingTimeInterval(timeInterval_);
}

std::optional<NSDate> UNTimeIntervalNotificationTrigger::firstFireDate(NSDate added) const {
    return added.dateByAddingTimeInterval(timeInterval_);
}

std::optional<NSDate> UNTimeIntervalNotificationTrigger::fireDateAfter(NSDate delivered) const {
    if (!repeats()) return std::nullopt;
    return delivered.dateByAddingTimeInterval(timeInterval_);
}
