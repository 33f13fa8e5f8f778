#pragma once
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/location/CLLocation.h"

// A made-up morning on the road, one fix a second: parked at home, a drive to
// the office, a stop, a short hop round the block, another stop, then a long
// drive out of town and a last stop. The hop is too short and too slow to be
// taken for a drive; the two drives each become a trip.
namespace SampleDrive {
// Seconds of the whole recording (the last fix is this long after the first).
double duration();
std::vector<CLLocation> fixes(NSDate start);
}  // namespace SampleDrive
