/*
 * Keeps one shared object that owns both threshold sets and points selectedParam_ at one of them.
 * instance() creates it under a mutex and registers it for the short-trips notification, which
 * runs the selection again. The getters read through selectedParam_, so a switch shows at a
 * caller's next read.
 */
#include "tracking/location/TrackingParameters.h"

#include <mutex>

#include "platform/foundation/NSNotificationCenter.h"
#include "store/AppSettingManager.h"
#include "tracking/location/TrackingNotifications.h"

namespace {
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<TrackingParameters>& sharedInstance() {
    static std::shared_ptr<TrackingParameters> parameters;
    return parameters;
}
}  // namespace

TrackingParameters::TrackingParameters()
    : normalParam_(std::make_shared<NormalParamData>()), shortDistParam_(std::make_shared<ShortParamData>()) {
    // Must run before the object is handed out: the getters dereference selectedParam_ without a
    // null check.
    captureShortDistanceNotification();
}

std::shared_ptr<TrackingParameters> TrackingParameters::instance() {
    std::lock_guard lock(instanceMutex());
    auto& shared = sharedInstance();
    if (!shared) {
        // The constructor is private, so std::make_shared could not call it.
        shared.reset(new TrackingParameters());
        // Held weakly, so the registered handler does not keep the object alive after
        // resetInstance().
        std::weak_ptr<TrackingParameters> weak = shared;
        NSNotificationCenter::defaultCenter().addObserver(shared, kCaptureShortDistanceNotification,
                                                          [weak](const NSNotification&) {
                                                              if (auto self = weak.lock())
                                                                  self->captureShortDistanceNotification();
                                                          });
    }
    return shared;
}

void TrackingParameters::resetInstance() {
    std::lock_guard lock(instanceMutex());
    if (auto& shared = sharedInstance()) {
        // The observer is identified by its address, so it is removed before reset() clears the
        // pointer.
        NSNotificationCenter::defaultCenter().removeObserver(shared.get());
        shared.reset();
    }
}

void TrackingParameters::captureShortDistanceNotification() {
    selectedParam_ = AppSettingManager::isCaptureShortTrips() ? shortDistParam_ : normalParam_;
}
