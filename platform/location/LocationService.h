#pragma once
#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "platform/foundation/RunLoop.h"
#include "platform/location/CLLocationManager.h"
#include "platform/location/LocationSource.h"

// How a source's timestamps map onto the run-loop clock.
enum class ReplayTime {
    AsRecorded,   // each fix at its own timestamp
    StartingNow,  // the whole track moved so that its first fix falls at the current instant
};

// The device's side of location: the source of fixes, the services switch,
// the authorisation, the last fix, and the delivery of fixes to the managers.
//
// Delivery: each fix (or batch of fixes sharing a timestamp) is handled at its
// instant on the run-loop clock, as device input: before the timers and posted
// work due at that instant (see RunLoop). Every manager running standard
// updates at that instant gets the batch; a manager that only monitors
// significant changes gets the batch's last fix when the device has moved at
// least the significant distance from the last fix it handed out and the
// significant interval has passed (the first fix after monitoring starts
// always goes). Fixes whose
// instant passes while no manager runs are lost, as on a device. Nothing is
// delivered while services are off or the application is not authorised.
class LocationService {
public:
    static LocationService& shared();
    // Back to a fresh device: no source, services on, authorised always, no last
    // fix, default significant-change rule, no managers, nothing pending.
    void reset();

    void setSource(std::shared_ptr<LocationSource> source, ReplayTime time);
    std::shared_ptr<LocationSource> source() const { return source_; }
    // Seconds added to the source's timestamps.
    double replayOffset() const { return offset_; }

    bool locationServicesEnabled() const { return servicesEnabled_; }
    void setLocationServicesEnabled(bool enabled);

    CLAuthorizationStatus authorizationStatus() const { return status_; }
    // A change is reported to the delegate of every manager made so far.
    void setAuthorizationStatus(CLAuthorizationStatus status);
    // What the user answers when asked for permission (authorised always unless set).
    void setAuthorizationRequestAnswer(CLAuthorizationStatus answer) { answer_ = answer; }
    // Told each time the system asks the user (the main job prints it); nothing unless set.
    void setAuthorizationRequestObserver(std::function<void()> observer) { requestObserver_ = std::move(observer); }

    std::shared_ptr<CLLocation> lastLocation() const { return lastLocation_; }
    void setLastLocation(std::shared_ptr<CLLocation> location) { lastLocation_ = std::move(location); }

    // Defaults: 500 m and 300 s. A negative distance switches significant changes off.
    void setSignificantChangeRule(double meters, double minimumSeconds);

    // A fix of a live receiver (GpsdFeed), handled as it arrives, as a source's fix is at its instant.
    void deliverLive(const CLLocation& fix);

    // Reports an error to every manager that is updating or monitoring.
    void failWithError(const std::shared_ptr<NSError>& error);

private:
    friend class CLLocationManager;
    LocationService() = default;
    void attach(const std::shared_ptr<CLLocationManager>& manager);
    void requestAuthorization();
    void reschedule();
    void onDue();
    void handleBatch(std::span<const CLLocation> batch);
    bool canDeliver() const;
    bool anyManagerListening();
    // Few managers live at once: the list is kept off the heap (it is made for every fix).
    using Managers = boost::container::small_vector<std::shared_ptr<CLLocationManager>, 4>;
    Managers liveManagers();
    double instantOf(std::size_t index) const;

    std::shared_ptr<LocationSource> source_;
    double offset_ = 0;
    std::size_t cursor_ = 0;  // the first fix not yet handled
    std::optional<RunLoop::Key> pendingDelivery_;
    std::vector<std::weak_ptr<CLLocationManager>> managers_;
    bool servicesEnabled_ = true;
    CLAuthorizationStatus status_ = kCLAuthorizationStatusAuthorizedAlways;
    CLAuthorizationStatus answer_ = kCLAuthorizationStatusAuthorizedAlways;
    bool requestPending_ = false;
    std::function<void()> requestObserver_;
    std::shared_ptr<CLLocation> lastLocation_;
    double significantMeters_ = 500;
    double significantSeconds_ = 300;
    // Bumped by reset, so blocks posted before it do nothing.
    std::uint64_t generation_ = 0;
};
