#pragma once
#include <memory>

#include "platform/foundation/NSTimer.h"

class AppNotificationSettings;

// Made at start-up: starts the one location manager and the 30-second tick
// that runs for the life of the process. The tick's timer holds the
// initializer, so the initializer lives as long as the tick.
class LocationServicesInitializer : public std::enable_shared_from_this<LocationServicesInitializer> {
public:
    LocationServicesInitializer();
    virtual ~LocationServicesInitializer() = default;

    // Starts standard updates on the shared manager (making it, which asks for permission).
    void setupLocationManager();
    // The repeating 30-second tick, fired once at once; never stopped.
    void setupAutoCallbackTimer();
    // One tick.
    virtual void checkAutoCallback();

    std::shared_ptr<NSTimer> checkAutoTimer_() const { return checkAutoTimer_value_; }

protected:
    AppNotificationSettings& appNotifSettings_;

private:
    std::shared_ptr<NSTimer> checkAutoTimer_value_;
};
