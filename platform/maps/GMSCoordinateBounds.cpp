/*
 * Grows a box by value: each inclusion returns a new box and leaves the old one alone. The
 * two-coordinate constructor chains two inclusions from an invalid box, so its arguments may be
 * any two opposite corners.
 */
#include "platform/maps/GMSCoordinateBounds.h"

#include <algorithm>

GMSCoordinateBounds::GMSCoordinateBounds(CLLocationCoordinate2D coordinate, CLLocationCoordinate2D other) {
    *this = GMSCoordinateBounds().includingCoordinate(coordinate).includingCoordinate(other);
}

GMSCoordinateBounds GMSCoordinateBounds::includingCoordinate(CLLocationCoordinate2D coordinate) const {
    GMSCoordinateBounds result;
    result.valid_ = true;
    if (!valid_) {
        result.northEast_ = coordinate;
        result.southWest_ = coordinate;
        return result;
    }
    // Adding (5, 30) to a box holding only (10, 20) gives north-east (10, 30) and south-west (5,
    // 20).
    result.northEast_ = {std::max(northEast_.latitude, coordinate.latitude),
                         std::max(northEast_.longitude, coordinate.longitude)};
    result.southWest_ = {std::min(southWest_.latitude, coordinate.latitude),
                         std::min(southWest_.longitude, coordinate.longitude)};
    return result;
}
