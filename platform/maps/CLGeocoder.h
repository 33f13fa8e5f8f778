#pragma once
#include <memory>
#include <string>

#include "platform/maps/GeocoderBackend.h"

// Geocoding errors, in the domain "kCLErrorDomain" (the network error is
// kCLErrorNetwork, 2, of the location service).
inline constexpr const char* kCLErrorDomain = "kCLErrorDomain";
inline constexpr long kCLErrorGeocodeFoundNoResult = 8;

// Turns coordinates into places and addresses into coordinates. A request may
// be made from any thread; it starts on the main run loop. Every request
// completes exactly once, on the main run loop and never inside the call: with
// the backend's first answer, or after kRequestTimeout seconds on the run-loop
// clock with the network error. An answer with neither placemarks nor an error
// becomes kCLErrorGeocodeFoundNoResult.
//
// The backend is process-wide: the offline one until setBackend installs another.
class CLGeocoder {
public:
    static constexpr double kRequestTimeout = 30;

    void reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location, CLGeocodeCompletionHandler completion);
    void geocodeAddressString(const std::string& address, CLGeocodeCompletionHandler completion);

    static std::shared_ptr<GeocoderBackend> backend();
    static void setBackend(std::shared_ptr<GeocoderBackend> backend);
    // Back to the offline backend.
    static void resetBackend();
};
