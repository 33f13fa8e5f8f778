#pragma once
#include "platform/foundation/NSDate.h"

// One distance step of the location tracker, at an accepted fix.
struct ZVDistance {
    OptDate date_;
    double distance_ = 0;      // metres counted for this step
    double acc_distance_ = 0;  // metres so far, filled in by the trip detectors
    double latitude_ = 0;
    double longitude_ = 0;
};
