#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/maps/MKDirectionsRequest.h"

// The replies of the routing web services, read strictly: a reply is either a
// route (its distance a finite number of metres, its line decoded) or an error
// of the directions service's domain. A reply that is not what was asked (not
// JSON, no route where one is claimed, a distance that is no number) is
// refused with MKErrorDecodingFailed, never read as a route of 0 m.
namespace RouteReplies {

struct Reading {
    std::shared_ptr<MKDirectionsResponse> response;  // set when there is a route
    std::shared_ptr<NSError> error;                  // set otherwise
};

// A directions reply ("status", "routes"[0] "legs"[0] "distance" "value",
// "overview_polyline" "points") with its HTTP status.
Reading directions(long httpStatus, const std::string& body);

// A reply of the route service of the open routing engines ("code",
// "routes"[0] "distance" in metres, "geometry" as an encoded polyline).
Reading routeService(long httpStatus, const std::string& body);

}  // namespace RouteReplies
