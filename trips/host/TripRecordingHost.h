#pragma once
#include <functional>
#include <memory>

#include "tracking/detection/AutoDetectorDelegate.h"
#include "tracking/detection/AutoTrackingCoreDelegate.h"

class AutoDetector;
class AutoTracker;
class LocationTracker;
class TripController;
class TripDataDBInterface;
class TripDataEx;

// Stands where the trip screen will stand in the road of a trip: it makes and
// owns the tracking objects (registering the detector, so the 30-second tick
// can start it), takes a started trip as the recorded one, extends it with
// every distance step (destination, end date, metres, route point) and lets it
// go when it completes. It keeps AppCentral's default trip on the latest trip.
class TripRecordingHost : public AutoDetectorDelegate,
                          public AutoTrackingCoreDelegate,
                          public std::enable_shared_from_this<TripRecordingHost> {
public:
    // What the trip screen does when its view loads.
    static std::shared_ptr<TripRecordingHost> create();
    ~TripRecordingHost() override;

    const std::shared_ptr<AutoDetector>& autoDetector() const { return autoDetector_; }
    const std::shared_ptr<AutoTracker>& autoTracker() const { return autoTracker_; }
    std::shared_ptr<TripDataEx> currentTrip() const { return tripDataEx_; }

    // AutoDetectorDelegate
    void did_start_tripDataEx(const std::shared_ptr<TripDataEx>& trip, std::function<void(bool)> completion) override;
    void did_complete_trip(const std::shared_ptr<ZVLocation>& end, std::function<void(const std::shared_ptr<TripDataEx>&)> completion) override;
    void did_update_distance(const std::shared_ptr<ZVDistance>& step) override;
    void did_update_initial_distance(double meters) override;

    // AutoTrackingCoreDelegate
    void didStartTracking(bool started) override;
    void didUpdateDistance(const std::shared_ptr<ZVDistance>& step) override;
    void didUpdateCompletedTrip() override;

    // The latest trip becomes the shown and default trip.
    void updateCurrentTrip();

private:
    TripRecordingHost() = default;
    void load();
    // One live step applied to the recorded trip, which is then stored.
    void updateDistance(const ZVDistance& step);

    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<TripController> tripCtrl_;
    std::shared_ptr<LocationTracker> autoTrackLocation_;
    std::shared_ptr<AutoTracker> autoTracker_;
    std::shared_ptr<LocationTracker> autoDetectLocation_;
    std::shared_ptr<AutoDetector> autoDetector_;
    std::shared_ptr<TripDataEx> tripDataEx_;
};
