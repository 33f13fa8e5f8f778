#pragma once
#include <string>

// Values the application takes from its environment, never from the source
// tree: where the maps web services live and the key they are called with.
// Read on every call, so a test can point them elsewhere with setenv.
class AppConfiguration {
public:
    // Scheme, host and optional port of the maps web services (directions and
    // distance matrix), without a trailing "/": DRIVLO_DIRECTIONS_URL when set
    // and not empty, else "https://maps.googleapis.com".
    static std::string mapsWebServiceURL();
    // The web-service key sent with directions requests: DRIVLO_MAPS_API_KEY,
    // or empty when it is not set.
    static std::string mapsWebServiceKey();
    // Scheme, host, optional port and path of the web place search service,
    // without a trailing "/": DRIVLO_PLACES_URL, or empty when it is not set
    // (then searches look through the places already stored).
    static std::string placeSearchURL();
};
