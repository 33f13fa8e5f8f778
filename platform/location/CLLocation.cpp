/*
 * Checks coordinates and builds position fixes, whose changed copies leave the original as it was.
 */
#include "platform/location/CLLocation.h"

#include <cmath>

#include "platform/location/GreatCircle.h"

// Both ends of each range count as valid, so -180 and 180 both pass.
bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && c.latitude >= -90 && c.latitude <= 90 &&
           c.longitude >= -180 && c.longitude <= 180;
}

// Vertical accuracy, course and speed keep their defaults of -1, which marks them invalid;
// horizontal accuracy stays 0, a valid value.
CLLocation::CLLocation(CLLocationDegrees latitude, CLLocationDegrees longitude)
    : coordinate_{latitude, longitude}, timestamp_(NSDate::date()) {}

// Stores the values as given, with no check of coordinate or accuracy.
CLLocation::CLLocation(CLLocationCoordinate2D coordinate, CLLocationDistance altitude,
                       CLLocationAccuracy horizontalAccuracy, CLLocationAccuracy verticalAccuracy,
                       CLLocationDirection course, CLLocationSpeed speed, NSDate timestamp)
    : coordinate_(coordinate),
      altitude_(altitude),
      horizontalAccuracy_(horizontalAccuracy),
      verticalAccuracy_(verticalAccuracy),
      course_(course),
      speed_(speed),
      timestamp_(timestamp) {}

CLLocationDistance CLLocation::distanceFromLocation(const CLLocation& other) const {
    return GreatCircle::distance(coordinate_, other.coordinate_);
}

// Altitude, course, speed and date carry over; only the horizontal accuracy differs.
CLLocation CLLocation::withHorizontalAccuracy(CLLocationAccuracy accuracy) const {
    CLLocation copy = *this;
    copy.horizontalAccuracy_ = accuracy;
    return copy;
}

CLLocation CLLocation::withTimestamp(NSDate timestamp) const {
    CLLocation copy = *this;
    copy.timestamp_ = timestamp;
    return copy;
}
