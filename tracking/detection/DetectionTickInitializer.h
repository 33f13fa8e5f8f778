#pragma once
#include "tracking/location/LocationServicesInitializer.h"

// The location start-up whose 30-second tick keeps automatic detection in line
// with the "auto detect" setting, withdraws today's reminder while the
// application is in use and counts the ticks for the usage refresh. Start-up
// makes this one; switching the setting takes effect at the next tick.
class DetectionTickInitializer : public LocationServicesInitializer {
public:
    void checkAutoCallback() override;
};
