#pragma once
#include <functional>
#include <memory>

#include "store/LocationRecords.h"
#include "store/TripDataEx.h"
#include "store/ZVDistance.h"

// What the detector tells the screen that shows the trip being recorded.
class AutoDetectorDelegate {
public:
    virtual ~AutoDetectorDelegate() = default;

    // A trip was created and its origin address is known: take it as the
    // recorded and shown trip, then call the completion once (its flag is not read).
    virtual void did_start_tripDataEx(const std::shared_ptr<TripDataEx>& trip,
                                      std::function<void(bool)> completion) = 0;
    // A trip was completed at `end`; call the completion with the completed trip.
    virtual void did_complete_trip(const std::shared_ptr<ZVLocation>& end,
                                   std::function<void(const std::shared_ptr<TripDataEx>&)> completion) = 0;
    // One sampling step of the recorded trip; acc_distance_ holds the trip's
    // metres so far. Never null: a pull without a fix, or one taken before the
    // trip is recorded (its origin address still pending), is not reported,
    // so steps may be skipped.
    virtual void did_update_distance(const std::shared_ptr<ZVDistance>& step) = 0;
    // The distance from the start point to the current fix, reported once when
    // the trip is recorded.
    virtual void did_update_initial_distance(double meters) = 0;
};
