#pragma once
#include <functional>
#include <memory>

#include "store/LocationRecords.h"
#include "store/TripDataEx.h"
#include "store/ZVDistance.h"

// What user-started tracking tells the trip screen.
class AutoTrackingCoreDelegate {
public:
    virtual ~AutoTrackingCoreDelegate() = default;

    // True when tracking starts, false when it stops.
    virtual void didStartTracking(bool started) = 0;
    // One sampling step of the recorded trip; acc_distance_ holds the trip's
    // metres so far. Never null: a pull without a fix, or one taken before the
    // trip is recorded, is not reported, so steps may be skipped.
    virtual void didUpdateDistance(const std::shared_ptr<ZVDistance>& step) = 0;
    // The trip was completed at `end`. Declared as the detector's delegate
    // declares it, so one override serves both.
    virtual void did_complete_trip(const std::shared_ptr<ZVLocation>& end,
                                   std::function<void(const std::shared_ptr<TripDataEx>&)> completion) = 0;
    // Part of the protocol; the tracker never sends it.
    virtual void didUpdateCompletedTrip() = 0;
};
