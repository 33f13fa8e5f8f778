#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSDate.h"
#include "store/LocationRecords.h"

// The route of the trip being recorded, kept between its drawings: read whole
// once, then at each drawing only the points stored since, appended. A drive
// of hours stores a point at every step, so reading the whole route at every
// step would grow with the square of the drive. Points stored later with a
// time before the newest already read are not seen (a recording stores them
// in time order); another trip reads afresh.
class RouteSoFar {
public:
    // The trip's stored points (as TripDataDBInterface::getTripRouteData
    // makes them) one object that grows from call to call, then the points
    // `unwritten` still holds when they are the trip's (then a copy).
    std::shared_ptr<TripRouteData> of(const std::string& tripId,
                                      const std::shared_ptr<TripRouteData>& unwritten = nullptr);

private:
    std::string tripId_;
    std::shared_ptr<TripRouteData> stored_;
    // The time of the newest point read, and how many points of that time
    // were read (the next read starts at that time and skips them).
    std::optional<NSDate> newest_;
    std::size_t readAtNewest_ = 0;
};
