#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSTimer.h"
#include "platform/location/CLLocationManager.h"
#include "store/LocationRecords.h"
#include "store/ZVDistance.h"
#include "tracking/location/BackgroundTaskManager.h"
#include "tracking/location/LocationShareModel.h"
#include "tracking/location/NumericAlgo.h"
#include "tracking/location/TrackingParameters.h"

// One consumer's window on the one shared location manager. It buffers the
// good fixes it receives and, when its consumer pulls, answers with the best
// fix since the previous pull and the metres moved from the previous best fix.
// While it is started it runs the duty cycle: after a delivery, updates stay
// on for 4 s and restart 12 s later (continuously while alwaysUpdateLocation_),
// and half of the cycles begin a background task.
class LocationTracker : public CLLocationManagerDelegate, public std::enable_shared_from_this<LocationTracker> {
public:
    // A new tracker, registered for the application's lifecycle and for
    // background-task expiry.
    static std::shared_ptr<LocationTracker> create();
    // A shared tracker made on first use (the system makes its own with create()).
    static std::shared_ptr<LocationTracker> instance();
    // The application's one location manager, made and set up on first use.
    static std::shared_ptr<CLLocationManager> sharedLocationManager();
    // Forgets the shared manager and the shared tracker (tests).
    static void resetShared();

    // The start sequence, whatever the permissions (the detector, every tick).
    void startLocationTracking2();
    // The start sequence for user-started tracking: an alert when location
    // services are off, nothing when the application is not allowed.
    void startLocationTracking();
    // Stops this tracker's cycle and forgets where it was, so that tracking
    // started again measures from its first new fix, never across the gap.
    // The shared standard updates stop only when this tracker owns them.
    void stopLocationTracking();

    // The sampling pull; nullptr when there is no usable fix.
    std::shared_ptr<ZVDistance> calculateDistanceFromPrevLocation();
    // The best buffered fix (smallest accuracy, the later of equals), or the
    // last accepted fix when the buffer is empty; empties the buffer. The
    // argument is not consulted.
    std::shared_ptr<CLLocation> findBestLocation(const std::shared_ptr<CLLocation>& lastReported);
    // The step filter: counts a step longer than the default distance.
    double updateDistance(double meters);
    // Metres counted since the previous call.
    double getDistance();
    // The best fix of the last pull; nullptr before the first one (and after a stop).
    std::shared_ptr<CLLocation> getLatestLocation() const { return prevLoc_; }
    void resetDistance() { accumulatedMeters_ = 0; }
    void restartLocationUpdates();
    void stopLocationUpdates();
    // Location services on and the application not refused; otherwise the
    // "Location Services" alert and false.
    bool isTrackingAuthorized();
    // The coordinate of an address as the maps web service's geocoder answers
    // it: the reply read as JSON, its first result's "geometry" "location";
    // (0, 0) when the request fails or the reply has no such location, or one
    // that is no place on Earth (out of range, not finite). Waits for the
    // reply; the application itself never calls it.
    CLLocationCoordinate2D geoCodeUsingAddress(const std::string& address);

    void didUpdateLocations(const std::shared_ptr<CLLocationManager>& manager,
                            const std::vector<std::shared_ptr<CLLocation>>& locations) override;
    void didFailWithError(const std::shared_ptr<CLLocationManager>& manager,
                          const std::shared_ptr<NSError>& error) override;

    void applicationEnterBackground();
    void applicationWillResignActive();
    void applicationWillTerminate();
    void backgroundTaskExpireCb();

    bool alwaysUpdateLocation_() const { return alwaysUpdate_; }
    void setAlwaysUpdateLocation_(bool always) { alwaysUpdate_ = always; }
    const std::vector<std::shared_ptr<ZVLocation>>& myLocationArray_() const { return buffer_; }
    std::shared_ptr<NSTimer> restartLocUpdateTimer_() const { return restartTimer_; }
    std::shared_ptr<NSTimer> stopLocUpdateTimer_() const { return stopTimer_; }
    std::shared_ptr<BackgroundTaskManager> bgTask() const { return bgTask_; }
    std::shared_ptr<LocationShareModel> shareModel() const { return shareModel_; }
    double myLastLocationAccuracy() const { return myLastLocationAccuracy_; }
    double myLocationAccuracy() const { return myLocationAccuracy_; }
    CLLocationCoordinate2D myLastLocation() const { return myLastLocation_; }
    CLLocationCoordinate2D myLocation() const { return myLocation_; }

    double accumulatedMeters() const { return accumulatedMeters_; }
    double preDistance() const { return preDistance_; }
    double totalSkippedMeters() const { return totalSkippedMeters_; }

private:
    LocationTracker();
    void registerObservers();
    void startSequence();
    void coarseAndSignificantOnly();

    std::shared_ptr<TrackingParameters> trackingParam_;
    NumericAlgo numAlgo_;
    std::shared_ptr<CLLocation> prevLoc_;
    double accumulatedMeters_ = 0;
    double preDistance_ = 0;
    double prevMeters_ = 0;
    double totalSkippedMeters_ = 0;
    bool alwaysUpdate_ = false;
    std::vector<std::shared_ptr<ZVLocation>> buffer_;
    std::shared_ptr<NSTimer> restartTimer_;
    std::shared_ptr<NSTimer> stopTimer_;
    std::shared_ptr<BackgroundTaskManager> bgTask_;
    std::shared_ptr<LocationShareModel> shareModel_;
    double myLastLocationAccuracy_ = 0;
    double myLocationAccuracy_ = 0;
    CLLocationCoordinate2D myLastLocation_;
    CLLocationCoordinate2D myLocation_;
    // Set by a stop: the fixes held from before it describe where the device
    // was, not where the next start finds it.
    bool stoppedSinceLastStart_ = false;
};
