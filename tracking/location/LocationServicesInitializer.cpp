#include "tracking/location/LocationServicesInitializer.h"

#include "shell/notifications/AppNotificationSettings.h"
#include "tracking/location/LocationTracker.h"

namespace {
constexpr double kTickInterval = 30.0;
}  // namespace

LocationServicesInitializer::LocationServicesInitializer() : appNotifSettings_(AppNotificationSettings::instance()) {}

void LocationServicesInitializer::setupLocationManager() {
    LocationTracker::sharedLocationManager()->startUpdatingLocation();
}

void LocationServicesInitializer::setupAutoCallbackTimer() {
    checkAutoTimer_value_ = NSTimer::scheduledTimerWithTimeInterval(
        kTickInterval, true, [self = shared_from_this()](NSTimer&) { self->checkAutoCallback(); });
    checkAutoTimer_value_->fire();
}

void LocationServicesInitializer::checkAutoCallback() {
    // The periodic tick's work (detection in line with the setting, the daily
    // reminder, the usage refresh) belongs to the tick and the detector, which
    // hook in here.
}
