/*
 * Connects one client to the shared LocationService. Start and stop calls change this manager's
 * flags and then have the service reschedule; fixes, errors and status come back through the
 * private methods, which pass them to the delegate if it still exists.
 */
#include "platform/location/CLLocationManager.h"

#include <stdexcept>

#include "platform/foundation/RunLoop.h"
#include "platform/location/LocationService.h"

CLLocationManager::~CLLocationManager() = default;

bool CLLocationManager::locationServicesEnabled() { return LocationService::shared().locationServicesEnabled(); }

CLAuthorizationStatus CLLocationManager::authorizationStatus() {
    return LocationService::shared().authorizationStatus();
}

// The lock gives null when no shared_ptr owns the manager, as for one on the stack, hence the
// exception.
void CLLocationManager::attach() {
    auto self = weak_from_this().lock();
    if (!self) throw std::logic_error("a CLLocationManager must be made with make_shared");
    LocationService::shared().attach(self);
}

void CLLocationManager::setDelegate(const std::shared_ptr<CLLocationManagerDelegate>& delegate) {
    delegate_ = delegate;
    // Returning here means that clearing the delegate does not use up the one first status report.
    if (!delegate) return;
    attach();
    if (reportedFirstStatus_) return;
    reportedFirstStatus_ = true;
    // The task holds the manager weakly, so it does not prolong its life. Status and delegate are
    // looked up when it runs, not now.
    RunLoop::main().post([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->reportAuthorization(LocationService::shared().authorizationStatus());
    });
}

void CLLocationManager::requestAlwaysAuthorization() {
    attach();
    LocationService::shared().requestAuthorization();
}

void CLLocationManager::startUpdatingLocation() {
    attach();
    updating_ = true;
    LocationService::shared().reschedule();
}

void CLLocationManager::stopUpdatingLocation() {
    updating_ = false;
    LocationService::shared().reschedule();
}

void CLLocationManager::startMonitoringSignificantLocationChanges() {
    attach();
    monitoringSignificant_ = true;
    LocationService::shared().reschedule();
}

void CLLocationManager::stopMonitoringSignificantLocationChanges() {
    monitoringSignificant_ = false;
    LocationService::shared().reschedule();
}

std::shared_ptr<CLLocation> CLLocationManager::location() const { return LocationService::shared().lastLocation(); }

void CLLocationManager::deliver(std::span<const CLLocation> fixes) {
    std::vector<std::shared_ptr<CLLocation>> reported;
    for (const auto& fix : fixes) {
        // With 1000 asked for, a 10 m fix is shown as 1000, while 1500 or a negative accuracy
        // stays as it is.
        CLLocation shown = fix;
        if (desiredAccuracy_ >= kCLLocationAccuracyKilometer && fix.horizontalAccuracy() >= 0 &&
            fix.horizontalAccuracy() < desiredAccuracy_)
            shown = fix.withHorizontalAccuracy(desiredAccuracy_);
        // With a filter of 100, fixes at 0, 60 and 120 m along a line report the first and third:
        // the distance counts from the last one let through, even within one batch.
        if (distanceFilter_ > 0 && lastReported_ && shown.distanceFromLocation(*lastReported_) < distanceFilter_)
            continue;
        // Kept even without a delegate and across stops, so a restart still filters against it.
        lastReported_ = std::make_shared<CLLocation>(shown);
        reported.push_back(lastReported_);
    }
    if (reported.empty()) return;
    if (auto delegate = delegate_.lock()) delegate->didUpdateLocations(shared_from_this(), reported);
}

void CLLocationManager::reportError(const std::shared_ptr<NSError>& error) {
    if (auto delegate = delegate_.lock()) delegate->didFailWithError(shared_from_this(), error);
}

void CLLocationManager::reportAuthorization(CLAuthorizationStatus status) {
    if (auto delegate = delegate_.lock()) delegate->didChangeAuthorizationStatus(shared_from_this(), status);
}
