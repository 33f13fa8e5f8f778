#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "store/TripData.h"
#include "store/TripDataEx.h"

// Gathers the trips of a report's period with what their rows need: expenses,
// merchants, places and vehicle (no route).
class ReportDataCreator {
public:
    // The trip rows whose start lies in the whole days from `from` to `to`, in
    // store order; every type for "" or "All", otherwise that type only.
    // Nothing when either date is missing.
    static std::vector<std::shared_ptr<TripData>> getTripList(OptDate from, OptDate to, const std::string& mileageType);

    // One aggregate per trip of getTripList, in the same order.
    std::vector<std::shared_ptr<TripDataEx>> get(OptDate from, OptDate to, const std::string& mileageType);
};
