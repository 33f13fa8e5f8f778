#pragma once
#include <memory>

#include "platform/notify/UNNotificationTrigger.h"

// Fires `timeInterval` seconds after its request was added, and every
// `timeInterval` seconds after that when it repeats.
class UNTimeIntervalNotificationTrigger : public UNNotificationTrigger {
public:
    // Throws std::invalid_argument for an interval that is not positive, or
    // below 60 seconds when repeating, as the platform refuses those.
    static std::shared_ptr<UNTimeIntervalNotificationTrigger> triggerWithTimeInterval(double timeInterval,
                                                                                      bool repeats);

    double timeInterval() const { return timeInterval_; }
    // As on the platform: now plus the interval, whenever it is asked.
    std::optional<NSDate> nextTriggerDate() const override;

    UNTimeIntervalNotificationTrigger(double timeInterval, bool repeats);

private:
    std::optional<NSDate> firstFireDate(NSDate added) const override;
    std::optional<NSDate> fireDateAfter(NSDate delivered) const override;

    double timeInterval_;
};
