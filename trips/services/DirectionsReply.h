#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/maps/GMSPath.h"

// What the system reads from the replies of the maps web services. Each reader
// takes the body as it came; a body that is not JSON, or whose values are
// missing or of another type than expected, reads as "nothing", never throws.
namespace DirectionsReply {

// The first route's "overview_polyline" "points", decoded; nullptr when there
// is no route or the polyline is malformed or cut short.
std::shared_ptr<GMSPath> routePath(const std::optional<std::string>& body);

// The first route's first leg's "distance" "value" in metres; 0 when there is
// none or it is not a finite number of at least 0.
double routeDistance(const std::optional<std::string>& body);

// From a distance-matrix reply: the first row's first element's "distance"
// "text" ("12.3 km"), split at its first blank into number and unit; nothing
// when there is no such text, no blank or no number before it.
struct MatrixDistance {
    double value = 0;
    std::string unit;
};
std::optional<MatrixDistance> matrixDistance(const std::optional<std::string>& body);

}  // namespace DirectionsReply
