#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/location/LocationService.h"

class DetectionTickInitializer;
class LocationSource;
class TripDataEx;
class TripViewCtrl;

// A drive played to the application: what launch and the trip screen start
// (the location start-up with its 30-second tick, the trip screen with its
// tracking objects), with automatic detection on, fed with recorded or made-up
// fixes. Detection is on for the session only and never stored: the person's
// setting stays as it is, and once they switch it during the session their
// choice rules.
class ReplaySession {
public:
    // Seconds the application keeps running after the last fix, long enough
    // for the stop rule to end a trip that was still being recorded.
    static constexpr double kDefaultTail = 900;
    // A pause between fixes longer than this, once `tail` seconds have passed
    // after the last fix, is slept through: the tick stops until
    // kWakeBeforeFix seconds before the next fix (virtual clock only).
    static constexpr double kSuspendingPause = 86400;
    static constexpr double kWakeBeforeFix = 60;

    // Needs an open store. The drive runs through `tripScreen` (its view is
    // loaded here), or through a trip screen of the session's own. Takes the
    // location start-up that launch made, or makes one (with its tick).
    explicit ReplaySession(std::shared_ptr<TripViewCtrl> tripScreen = nullptr,
                           std::shared_ptr<DetectionTickInitializer> initializer = nullptr);
    ~ReplaySession();

    // Feeds the fixes and runs the application until `tail` seconds after the
    // last one: on a virtual clock by advancing it straight to each next due
    // work (calling `afterEachStep` after each) and sleeping through long
    // pauses, on the real clock by waiting.
    void play(const std::shared_ptr<LocationSource>& source, ReplayTime time, double tail = kDefaultTail,
              const std::function<void()>& afterEachStep = {});
    // The trips stored since the session began, oldest start first.
    std::vector<std::shared_ptr<TripDataEx>> recordedTrips() const;

    const std::shared_ptr<TripViewCtrl>& tripScreen() const { return tripScreen_; }

private:
    void step(double limit, const std::function<void()>& afterEachStep);
    void sleepUntil(double wake, const std::function<void()>& afterEachStep);

    std::set<std::string> tripsBefore_;
    // Owns the observation of the person's detection switch.
    std::shared_ptr<char> switchObservation_ = std::make_shared<char>();
    std::shared_ptr<DetectionTickInitializer> initializer_;
    std::shared_ptr<TripViewCtrl> tripScreen_;
};
