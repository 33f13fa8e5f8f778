#pragma once
#include "platform/location/CLLocation.h"

// The smallest latitude/longitude box around a set of coordinates. A box made
// with no coordinate is invalid and takes the first one it includes as it is.
// Longitudes are taken as they are: a box never wraps across the 180th meridian.
class GMSCoordinateBounds {
public:
    GMSCoordinateBounds() = default;
    GMSCoordinateBounds(CLLocationCoordinate2D coordinate, CLLocationCoordinate2D other);

    // A new box that also holds `coordinate`.
    GMSCoordinateBounds includingCoordinate(CLLocationCoordinate2D coordinate) const;

    bool isValid() const { return valid_; }
    CLLocationCoordinate2D northEast() const { return northEast_; }
    CLLocationCoordinate2D southWest() const { return southWest_; }

private:
    bool valid_ = false;
    CLLocationCoordinate2D northEast_;
    CLLocationCoordinate2D southWest_;
};
