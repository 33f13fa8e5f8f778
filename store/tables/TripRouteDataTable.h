#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "store/LocationRecords.h"

using TripRoutePoints = std::vector<std::shared_ptr<TripRouteData>>;

// The route points of trips, one row per point. Keeps no state: every call
// takes the store context and builds its own request.
class TripRouteDataTable {
public:
    // One row per location, in order, each with a new "trr-" identifier (the
    // route keeps the last); one save at the end. Nothing, and nothing written,
    // when a row cannot be made.
    std::shared_ptr<TripRouteData> insert(const std::shared_ptr<TripRouteData>& route);
    // Writes one stored point back into the row of its tr_id_; nothing when none has it.
    std::shared_ptr<TripRouteData> update(const std::shared_ptr<TripRouteData>& point);
    // The trip's points, oldest first.
    TripRoutePoints getList(const std::string& tripId);
    // The trip's points of `from` or later, oldest first, those of one time in
    // the order they were stored (points without a time are left out).
    TripRoutePoints getListFrom(const std::string& tripId, NSDate from);
    TripRoutePoints getAll();
    // How many points getList and getListFrom have read in this process: what
    // a reading of the route costs grows with it.
    static std::uint64_t pointsRead();
    // Deletes every point of the route's trip; true when there was one.
    bool remove(const std::shared_ptr<TripRouteData>& route);
};
