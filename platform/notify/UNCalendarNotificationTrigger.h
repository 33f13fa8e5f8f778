#pragma once
#include <memory>
#include <optional>

#include "platform/foundation/NSDateComponents.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/notify/UNNotificationTrigger.h"

// Fires at the next instant, in the Gregorian calendar, whose fields equal the
// given ones: year, month, day, weekday, hour, minute and second (era and
// nanosecond are not matched). A missing field larger than the smallest given
// one matches any value ({hour 8} fires every day at 08:00:00); a missing field
// smaller than it counts as 0. Without a time zone the fields are read in the
// local zone of the moment. A trigger with no field, or with a field out of
// range, never fires.
class UNCalendarNotificationTrigger : public UNNotificationTrigger {
public:
    static std::shared_ptr<UNCalendarNotificationTrigger> triggerWithDateMatchingComponents(
        const NSDateComponents& dateComponents, bool repeats, std::optional<NSTimeZone> timeZone = std::nullopt);

    const NSDateComponents& dateComponents() const { return components_; }
    const std::optional<NSTimeZone>& timeZone() const { return timeZone_; }
    // The first matching instant after now; none when no such instant comes
    // (a date already past, for instance).
    std::optional<NSDate> nextTriggerDate() const override;

    UNCalendarNotificationTrigger(const NSDateComponents& dateComponents, bool repeats,
                                  std::optional<NSTimeZone> timeZone);

private:
    std::optional<NSDate> firstFireDate(NSDate added) const override;
    std::optional<NSDate> fireDateAfter(NSDate delivered) const override;
    std::optional<NSDate> nextDateAfter(NSDate after) const;

    NSDateComponents components_;
    std::optional<NSTimeZone> timeZone_;
};
