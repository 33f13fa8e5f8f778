#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"

struct IcuBridge;

// A time zone from ICU's zone database. A value: copies share the same
// immutable zone.
class NSTimeZone {
public:
    // The zone dates are shown in: the one set by setDefaultTimeZone, else the
    // process's zone (TZ, then the system's), else GMT.
    static NSTimeZone localTimeZone();
    static NSTimeZone GMT();
    // A zone by its database name ("America/New_York", "UTC", "GMT+05:30");
    // nothing for a name ICU does not know.
    static std::optional<NSTimeZone> timeZoneWithName(const std::string& name);
    // Overrides the local zone for the whole process; nullopt goes back to the
    // process's own zone. Tests pin a zone here so they do not depend on the machine.
    static void setDefaultTimeZone(std::optional<NSTimeZone> zone);

    const std::string& name() const;
    // The zone's offset from GMT at that instant, daylight saving included.
    int secondsFromGMTForDate(NSDate date) const;

    bool operator==(const NSTimeZone& other) const;

private:
    struct Impl;
    explicit NSTimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
    friend struct IcuBridge;
};
