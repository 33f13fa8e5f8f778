#pragma once
#include "platform/foundation/NSDate.h"

using CLLocationDegrees = double;
using CLLocationDistance = double;   // metres
using CLLocationAccuracy = double;   // metres; negative means invalid
using CLLocationSpeed = double;      // metres per second; negative means invalid
using CLLocationDirection = double;  // degrees from true north; negative means invalid

struct CLLocationCoordinate2D {
    CLLocationDegrees latitude = 0;
    CLLocationDegrees longitude = 0;
};

inline CLLocationCoordinate2D CLLocationCoordinate2DMake(CLLocationDegrees latitude, CLLocationDegrees longitude) {
    return {latitude, longitude};
}
// Latitude within [-90, 90] and longitude within [-180, 180], both finite.
bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D coordinate);

// One position fix: where, how precisely, and when. Immutable once made.
class CLLocation {
public:
    // A fix at this coordinate, dated now, with accuracy 0 and nothing else known.
    CLLocation(CLLocationDegrees latitude, CLLocationDegrees longitude);
    CLLocation(CLLocationCoordinate2D coordinate, CLLocationDistance altitude, CLLocationAccuracy horizontalAccuracy,
               CLLocationAccuracy verticalAccuracy, CLLocationDirection course, CLLocationSpeed speed,
               NSDate timestamp);

    CLLocationCoordinate2D coordinate() const { return coordinate_; }
    CLLocationDistance altitude() const { return altitude_; }
    CLLocationAccuracy horizontalAccuracy() const { return horizontalAccuracy_; }
    CLLocationAccuracy verticalAccuracy() const { return verticalAccuracy_; }
    CLLocationDirection course() const { return course_; }
    CLLocationSpeed speed() const { return speed_; }
    NSDate timestamp() const { return timestamp_; }

    // Great-circle distance in metres (see GreatCircle.h for the Earth model).
    CLLocationDistance distanceFromLocation(const CLLocation& other) const;

    // The same fix with another accuracy or date (the location service reports
    // coarse fixes and replays tracks at another time).
    CLLocation withHorizontalAccuracy(CLLocationAccuracy accuracy) const;
    CLLocation withTimestamp(NSDate timestamp) const;

private:
    CLLocationCoordinate2D coordinate_;
    CLLocationDistance altitude_ = 0;
    CLLocationAccuracy horizontalAccuracy_ = 0;
    CLLocationAccuracy verticalAccuracy_ = -1;
    CLLocationDirection course_ = -1;
    CLLocationSpeed speed_ = -1;
    NSDate timestamp_;
};
