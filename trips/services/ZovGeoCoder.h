#pragma once
#include <memory>
#include <string>

#include "platform/location/CLLocation.h"

class ZovGeoCoderDelegate {
public:
    virtual ~ZovGeoCoderDelegate() = default;
    virtual void didFindLocation(const std::string& text) = 0;
};

// Reverse geocoding into one comma-joined text: name, sub-locality,
// administrative area and country, each only when known.
class ZovGeoCoder {
public:
    std::shared_ptr<ZovGeoCoderDelegate> delegate_;  // held strongly

    // The delegate hears of the place on the main run loop; nothing on failure.
    void convertCoordinateToLocation(CLLocationCoordinate2D coordinate);
};
