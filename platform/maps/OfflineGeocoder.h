#pragma once
#include "platform/maps/GeocoderBackend.h"

// The geocoder of a device without a geocoding service: a coordinate becomes a
// place named by its coordinates ("40.712800, -74.006000", also given as the
// locality, so it reads as the place's address too), and such a text geocodes
// back to its coordinate. Any other address finds no result.
class OfflineGeocoder : public GeocoderBackend {
public:
    void reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location, CLGeocodeCompletionHandler answer) override;
    void geocodeAddressString(const std::string& address, CLGeocodeCompletionHandler answer) override;
};
