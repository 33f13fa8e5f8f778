#pragma once
#include <memory>

#include "store/MainViewData.h"
#include "store/TripDataEx.h"

// Turns a trip into the summary the trip screen and the live-trip rows show.
class TripDistanceCalculator {
public:
    // Nothing for a missing trip. Empty odometers of the caller's trip are set
    // to 0. The deduction is always computed on miles, whatever the unit.
    static std::shared_ptr<MainViewData> calculate(const std::shared_ptr<TripDataEx>& tripDataEx);
};
