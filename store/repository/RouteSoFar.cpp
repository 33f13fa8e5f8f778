/*
 * Keeps one growing route per trip and extends it by reading from the newest time seen, passing
 * over the points already counted at that time. A change of trip starts over with a full read.
 */
#include "store/repository/RouteSoFar.h"

#include "store/repository/TripDataDBInterface.h"
#include "store/tables/TripRouteDataTable.h"

std::shared_ptr<TripRouteData> RouteSoFar::of(const std::string& tripId,
                                              const std::shared_ptr<TripRouteData>& unwritten) {
    TripRoutePoints points;
    bool incremental = false;
    if (!stored_ || tripId_ != tripId) {
        tripId_ = tripId;
        stored_ = std::make_shared<TripRouteData>();
        stored_->t_id_ = tripId;
        newest_.reset();
        readAtNewest_ = 0;
        points = TripRouteDataTable().getList(tripId);
    } else if (newest_) {
        points = TripRouteDataTable().getListFrom(tripId, *newest_);
        incremental = true;
    } else {
        points = TripRouteDataTable().getList(tripId);
        // Only points without a time were there: they are read again.
        stored_->locations_.clear();
    }
    // A read from the newest time starts with the points of that time already read.
    std::size_t skip = incremental ? readAtNewest_ : 0;
    // Times 10, 20, 20 leave a count of 2 at 20; if the next read gives 20, 20, 20, 30, two are
    // skipped, the third raises the count to 3, and 30 resets it to 1.
    for (const auto& point : points) {
        if (!point) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (point->timestamp_) {
            if (newest_ && *point->timestamp_ == *newest_) {
                ++readAtNewest_;
            } else {
                newest_ = point->timestamp_;
                readAtNewest_ = 1;
            }
        }
        if (auto location = TripDataDBInterface::locationOfPoint(*point)) stored_->locations_.push_back(location);
    }
    if (!unwritten || unwritten->t_id_ != tripId || unwritten->locations_.empty()) return stored_;
    // Appending to the kept route instead would repeat these points at each call.
    auto route = std::make_shared<TripRouteData>(*stored_);
    route->locations_.insert(route->locations_.end(), unwritten->locations_.begin(), unwritten->locations_.end());
    return route;
}
