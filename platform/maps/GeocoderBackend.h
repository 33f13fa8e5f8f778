#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/location/CLLocation.h"
#include "platform/maps/CLPlacemark.h"

using CLGeocodeCompletionHandler =
    std::function<void(std::vector<std::shared_ptr<CLPlacemark>> placemarks, std::shared_ptr<NSError> error)>;

// Where the geocoder's answers come from. A backend may answer on any thread,
// late, more than once or never: CLGeocoder turns that into exactly one
// completion on the main run loop.
class GeocoderBackend {
public:
    virtual ~GeocoderBackend() = default;
    virtual void reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location,
                                        CLGeocodeCompletionHandler answer) = 0;
    virtual void geocodeAddressString(const std::string& address, CLGeocodeCompletionHandler answer) = 0;
};
