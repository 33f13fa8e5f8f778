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
class TripRecordingHost;

// A drive played to the application: what launch and the trip screen start
// (the location start-up with its 30-second tick, the tracking objects), with
// automatic detection switched on, fed with recorded or made-up fixes.
class ReplaySession {
public:
    // Seconds the application keeps running after the last fix, long enough
    // for the stop rule to end a trip that was still being recorded.
    static constexpr double kDefaultTail = 900;

    // Needs an open store.
    ReplaySession();
    ~ReplaySession();

    // Feeds the fixes and runs the application until `tail` seconds after the
    // last one: on a virtual clock by advancing it a minute at a time (calling
    // `eachMinute` after each), on the real clock by waiting.
    void play(const std::shared_ptr<LocationSource>& source, ReplayTime time, double tail = kDefaultTail,
              const std::function<void()>& eachMinute = {});
    // The trips stored since the session began, oldest start first.
    std::vector<std::shared_ptr<TripDataEx>> recordedTrips() const;

    const std::shared_ptr<TripRecordingHost>& host() const { return host_; }

private:
    std::set<std::string> tripsBefore_;
    std::shared_ptr<DetectionTickInitializer> initializer_;
    std::shared_ptr<TripRecordingHost> host_;
};
