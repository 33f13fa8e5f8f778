#pragma once
#include <memory>
#include <string>

#include "platform/location/CLLocation.h"

// What the geocoder knows of a place. Any text may be empty.
struct CLPlacemark {
    std::shared_ptr<CLLocation> location;
    std::string name;
    std::string subThoroughfare;  // house number
    std::string thoroughfare;     // street
    std::string subLocality;
    std::string locality;         // town
    std::string administrativeArea;
    std::string country;
    std::string ISOcountryCode;   // "US"
};
