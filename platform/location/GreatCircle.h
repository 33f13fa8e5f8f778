#pragma once
#include "platform/location/CLLocation.h"

// Distances on one sphere of the Earth's mean radius. Every distance of the
// application and every point the tests place comes from these two functions,
// so boundary cases (a step of exactly 30 m) hold to the millimetre.
namespace GreatCircle {
inline constexpr double kEarthRadiusMeters = 6371008.8;

// Haversine distance in metres.
CLLocationDistance distance(CLLocationCoordinate2D from, CLLocationCoordinate2D to);
// The point reached by going `meters` from `from` along the great circle that
// starts at `bearingDegrees` (0 north, 90 east).
CLLocationCoordinate2D destination(CLLocationCoordinate2D from, CLLocationDirection bearingDegrees,
                                   CLLocationDistance meters);
}  // namespace GreatCircle
