/*
 * Computes the distance between two coordinates, and the coordinate reached from a start by
 * bearing and distance, on a sphere. Callers pass and receive degrees and metres; the trigonometry
 * works in radians, and no state is kept.
 */
#include "platform/location/GreatCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
}  // namespace

namespace GreatCircle {

CLLocationDistance distance(CLLocationCoordinate2D from, CLLocationCoordinate2D to) {
    const double lat1 = radians(from.latitude), lat2 = radians(to.latitude);
    const double dLat = lat2 - lat1, dLon = radians(to.longitude - from.longitude);
    // This form keeps its precision for points close together, where an arccosine formula would
    // lose digits.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push h just past 1 for opposite points, and asin would then return NaN.
    return 2 * kEarthRadiusMeters * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

CLLocationCoordinate2D destination(CLLocationCoordinate2D from, CLLocationDirection bearingDegrees,
                                   CLLocationDistance meters) {
    const double delta = meters / kEarthRadiusMeters, theta = radians(bearingDegrees);
    const double lat1 = radians(from.latitude), lon1 = radians(from.longitude);
    const double lat2 =
        std::asin(std::sin(lat1) * std::cos(delta) + std::cos(lat1) * std::sin(delta) * std::cos(theta));
    const double lon2 = lon1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(lat1),
                                          std::cos(delta) - std::sin(lat1) * std::sin(lat2));
    // Folds the longitude back into -180 to 180 after crossing the date line: 190 becomes -170.
    double lon = std::remainder(degrees(lon2), 360.0);
    return {degrees(lat2), lon};
}

}  // namespace GreatCircle
