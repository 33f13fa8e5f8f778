#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    // The rows of get, in its order, whose origin or destination lies within
    // `radius` metres of one of `points` (a point at latitude or longitude 0
    // is near nothing): the only rows a classification near those points can
    // match. A place's position is measured from its stored text, a little
    // generously; callers measure again.
    LocationCategoryList getNear(NSDate from, NSDate to, bool ascending, const std::vector<CLLocationCoordinate2D>& points,
                                 double radius);

private:
    // Whether a place at this stored latitude and longitude (texts) is kept.
    using NearTest = std::function<bool(std::string_view latitude, std::string_view longitude)>;
    // get's rows; with a test, only those with a place it keeps.
    LocationCategoryList read(NSDate from, NSDate to, bool ascending, const NearTest& near);
};
