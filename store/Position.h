#pragma once
#include "platform/location/CLLocation.h"

// Whether a coordinate is a position. Only the pair (0, 0) stands for "no
// position": a drive across the equator has latitude 0 and one through
// Greenwich longitude 0, and both are recorded like any other.
inline bool hasPosition(double latitude, double longitude) { return latitude != 0 || longitude != 0; }
inline bool hasPosition(CLLocationCoordinate2D coordinate) {
    return hasPosition(coordinate.latitude, coordinate.longitude);
}
