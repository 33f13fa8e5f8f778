#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "store/LocationRecords.h"
#include "store/TripDataEx.h"
#include "store/TableSupport.h"

using LocationCategoryList = std::vector<std::shared_ptr<LocationCategoryData>>;

// The classifier's history. Rows are built from the stored trips, so the
// history always shows each trip's current mileage type and purpose; rows
// written by insert are kept as a log and never read back. Its one request
// addresses the trip rows.
class LocationCategoryTable : public SharedRequestTable {
public:
    LocationCategoryTable();

    // Stores one classification; returns the row given (nothing when no row can be made).
    std::shared_ptr<LocationCategoryData> insert(const std::shared_ptr<LocationCategoryData>& row);
    // Stores the classification `trip` carries now (its places, start, type and purpose).
    std::shared_ptr<LocationCategoryData> insertFor(const TripDataEx& trip);
    // True when a trip with that identifier is stored.
    bool isExist(const std::string& tripId);
    // One row per trip that starts in the local days from `from` through `to`,
    // sorted by start time.
    LocationCategoryList get(NSDate from, NSDate to, bool ascending);
};
