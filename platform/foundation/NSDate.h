#pragma once
#include <compare>
#include <optional>

// An absolute instant, seconds since 1970-01-01 00:00 UTC. Calendar work and
// formats live in NSCalendar / NSDateFormatter.
class NSDate {
public:
    constexpr NSDate() = default;
    // The current instant of the installed clock.
    static NSDate date();
    static constexpr NSDate dateWithTimeIntervalSince1970(double s) { return NSDate(s); }
    static constexpr NSDate distantPast() { return NSDate(-62135769600.0); }
    static constexpr NSDate distantFuture() { return NSDate(64092211200.0); }

    constexpr double timeIntervalSince1970() const { return seconds_; }
    constexpr double timeIntervalSinceDate(const NSDate& other) const { return seconds_ - other.seconds_; }
    double timeIntervalSinceNow() const;
    constexpr NSDate dateByAddingTimeInterval(double s) const { return NSDate(seconds_ + s); }

    constexpr auto operator<=>(const NSDate&) const = default;

private:
    constexpr explicit NSDate(double s) : seconds_(s) {}
    double seconds_ = 0;
};

using OptDate = std::optional<NSDate>;
