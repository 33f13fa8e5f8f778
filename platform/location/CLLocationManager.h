#pragma once
#include <memory>
#include <span>

#include "platform/location/CLLocation.h"
#include "platform/location/CLLocationManagerDelegate.h"

// Desired accuracies. The two "best" values are markers, not metres.
inline constexpr CLLocationAccuracy kCLLocationAccuracyBestForNavigation = -2;
inline constexpr CLLocationAccuracy kCLLocationAccuracyBest = -1;
inline constexpr CLLocationAccuracy kCLLocationAccuracyNearestTenMeters = 10;
inline constexpr CLLocationAccuracy kCLLocationAccuracyHundredMeters = 100;
inline constexpr CLLocationAccuracy kCLLocationAccuracyKilometer = 1000;
inline constexpr CLLocationAccuracy kCLLocationAccuracyThreeKilometers = 3000;
// Report every fix, however little the device moved.
inline constexpr CLLocationDistance kCLDistanceFilterNone = -1;

// One client's connection to the device's location service (LocationService).
// Any number of managers may exist; each reports to its one delegate (held
// weakly) while it runs standard updates or significant-change monitoring.
// A manager without a delegate still takes fixes (they update `location`) but
// reports them to nobody. Make managers with make_shared: they hand themselves
// to their delegate.
class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
public:
    CLLocationManager() = default;
    ~CLLocationManager();
    CLLocationManager(const CLLocationManager&) = delete;
    CLLocationManager& operator=(const CLLocationManager&) = delete;

    // The device-wide facts of LocationService.
    static bool locationServicesEnabled();
    static CLAuthorizationStatus authorizationStatus();

    std::shared_ptr<CLLocationManagerDelegate> delegate() const { return delegate_.lock(); }
    // The first delegate set hears the current authorisation on a later turn,
    // as a newly made manager reports it.
    void setDelegate(const std::shared_ptr<CLLocationManagerDelegate>& delegate);

    CLLocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
    // At a kilometre or coarser, fixes are reported no better than asked for
    // (the service answers from cell towers, not satellites).
    void setDesiredAccuracy(CLLocationAccuracy accuracy) { desiredAccuracy_ = accuracy; }
    CLLocationDistance distanceFilter() const { return distanceFilter_; }
    // A positive filter holds back fixes closer than that to the last one this manager reported.
    void setDistanceFilter(CLLocationDistance meters) { distanceFilter_ = meters; }
    bool allowsBackgroundLocationUpdates() const { return allowsBackgroundLocationUpdates_; }
    void setAllowsBackgroundLocationUpdates(bool allows) { allowsBackgroundLocationUpdates_ = allows; }
    bool pausesLocationUpdatesAutomatically() const { return pausesLocationUpdatesAutomatically_; }
    void setPausesLocationUpdatesAutomatically(bool pauses) { pausesLocationUpdatesAutomatically_ = pauses; }

    // Asks the user (LocationService's scripted answer) on a later turn when
    // the status is not determined yet; otherwise does nothing.
    void requestAlwaysAuthorization();

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }
    void startMonitoringSignificantLocationChanges();
    void stopMonitoringSignificantLocationChanges();
    bool isMonitoringSignificantLocationChanges() const { return monitoringSignificant_; }
    // Headings are not simulated; the state is kept for those who ask.
    void startUpdatingHeading() { updatingHeading_ = true; }
    void stopUpdatingHeading() { updatingHeading_ = false; }
    bool isUpdatingHeading() const { return updatingHeading_; }

    // The device's most recent fix, whoever asked for it; nullptr when none yet.
    std::shared_ptr<CLLocation> location() const;

private:
    friend class LocationService;
    void attach();
    // Called by the service: the fixes of one instant for this manager.
    void deliver(std::span<const CLLocation> fixes);
    void reportError(const std::shared_ptr<NSError>& error);
    void reportAuthorization(CLAuthorizationStatus status);

    std::weak_ptr<CLLocationManagerDelegate> delegate_;
    bool reportedFirstStatus_ = false;
    CLLocationAccuracy desiredAccuracy_ = kCLLocationAccuracyBest;
    CLLocationDistance distanceFilter_ = kCLDistanceFilterNone;
    bool allowsBackgroundLocationUpdates_ = false;
    bool pausesLocationUpdatesAutomatically_ = true;
    bool updating_ = false;
    bool monitoringSignificant_ = false;
    bool updatingHeading_ = false;
    std::shared_ptr<CLLocation> lastReported_;
};
