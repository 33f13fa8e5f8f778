#pragma once
#include <optional>

#include "platform/foundation/NSDate.h"

class UNUserNotificationCenter;

// When a pending request is delivered.
class UNNotificationTrigger {
public:
    virtual ~UNNotificationTrigger() = default;

    bool repeats() const { return repeats_; }
    // The next instant this trigger would fire, counted from now; none when it
    // never fires again.
    virtual std::optional<NSDate> nextTriggerDate() const = 0;

protected:
    explicit UNNotificationTrigger(bool repeats) : repeats_(repeats) {}

private:
    friend class UNUserNotificationCenter;
    // The first delivery of a request added at `added`.
    virtual std::optional<NSDate> firstFireDate(NSDate added) const = 0;
    // The delivery after the one at `delivered` (none unless the trigger repeats).
    virtual std::optional<NSDate> fireDateAfter(NSDate delivered) const = 0;

    bool repeats_;
};
