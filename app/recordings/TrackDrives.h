#pragma once
#include <vector>

#include "app/recordings/TrackMeasures.h"
#include "platform/location/CLLocation.h"

// The drives a recording holds by its own fixes, whatever an application
// makes of them. The vehicle stays where its fixes keep within `stayRadius`
// of one fix for `stayMinutes` or more (standing, or a logger that paused
// while parked); a drive is the way from one stay to the next, or from the
// recording's start or to its end, from the last fix of the stay it leaves to
// the first fix of the stay it reaches. Ways of `leastMeters` or less along
// the fixes are shuffles, not drives.
struct DriveRules {
    double stayRadius = 50;
    double stayMinutes = 4;
    double leastMeters = 500;
};

// `fixes` in time order; the drives in time order.
std::vector<DriveSpan> drivesIn(const std::vector<CLLocation>& fixes, const DriveRules& rules = {});

// The fixes a tracker of the application can use: a horizontal accuracy above
// 0 and below 100 m (a logger's untrusted fixes have none).
std::vector<CLLocation> usableFixes(std::vector<CLLocation> fixes);
