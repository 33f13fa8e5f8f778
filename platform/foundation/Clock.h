#pragma once
#include <memory>

// Where "now" comes from. The application runs on the real clock; tests install
// a VirtualClock so that timers and delays run on demand, never by sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual double now() const = 0;

    static Clock& current();
    static void setCurrent(std::shared_ptr<Clock> clock);

    // The time of day outside the application, whatever clock its run loop
    // follows: what a deadline kept beyond this run is measured on (a mailed
    // code's expiry), so a replay's made-up hours never stretch it. The real
    // clock unless a test installs another (nullptr goes back to it).
    static std::shared_ptr<const Clock> wall();
    static void setWall(std::shared_ptr<Clock> clock);

    // This clock as a virtual one, or nothing: the run loop asks at every
    // timer it fires, where a cast would cost more than the timer's check.
    virtual class VirtualClock* asVirtualClock() { return nullptr; }
};

class RealClock : public Clock {
public:
    double now() const override;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(double start = 0) : now_(start) {}
    double now() const override { return now_; }
    VirtualClock* asVirtualClock() override { return this; }
    // Only the run loop moves a virtual clock forward (RunLoop::advance), so
    // every timer that falls due on the way fires at its own instant.
    void set(double t) { now_ = t; }

private:
    double now_;
};
