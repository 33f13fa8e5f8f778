#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/maps/PlaceSearchProvider.h"

// The device's place search, which the search completer and the place
// pickers ask. Every search completes exactly once, on the main run loop and
// never inside the call: with the provider's first answer, or after
// kRequestTimeout seconds on the run-loop clock with NSURLErrorTimedOut.
//
// The provider is process-wide. Without one installed the device has no
// search service and every search finds nothing; the application installs
// its own at launch.
class PlaceSearch {
public:
    static constexpr double kRequestTimeout = 30;

    // `near`: the middle of the region searched, when the asker knows one.
    static void search(const std::string& query, PlaceSearchAnswer completion,
                       std::optional<CLLocationCoordinate2D> near = std::nullopt);

    static std::shared_ptr<PlaceSearchProvider> provider();
    static void setProvider(std::shared_ptr<PlaceSearchProvider> provider);
    static void resetProvider();

    // The same map service answers the search and the geocoder, so a place a
    // search returned geocodes back to where it was found: its coordinate by
    // the text "title, subtitle" (or its one-line address). Main thread.
    static std::optional<CLLocationCoordinate2D> coordinateOfFoundPlace(const std::string& text);
    static void forgetFoundPlaces();
};
