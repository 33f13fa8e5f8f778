#pragma once
#include "account/profile/UserProfileData.h"
#include "platform/location/Arc4Random.h"
#include "platform/location/LocationService.h"
#include "platform/location/UIBackgroundTasks.h"
#include "tracking/detection/AppTimer.h"
#include "tracking/location/BackgroundTaskManager.h"
#include "tracking/location/LocationTracker.h"
#include "tracking/location/TrackingParameters.h"
#include "tracking/recording/TripUpdater.h"

// A fresh simulated device and fresh shared tracking objects, for the cases
// that detect or record trips.
inline void resetTrackingServices() {
    LocationService::shared().reset();
    UIBackgroundTasks::shared().reset();
    Arc4Random::reset();
    UserProfileData::resetInstance();
    TrackingParameters::resetInstance();
    LocationTracker::resetShared();
    BackgroundTaskManager::resetShared();
    TripUpdater::resetShared();
    AppTimer::resetShared();
}
