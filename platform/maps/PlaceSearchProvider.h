#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/location/CLLocation.h"

// One place found by a place search.
struct PlaceSearchResult {
    std::string title;     // the place's name, or the first part of its address
    std::string subtitle;  // the rest of its address; may be empty
    std::optional<CLLocationCoordinate2D> coordinate;
    std::string phoneNumber;  // empty when unknown
    // The title is the name of a place of its own (a business, a building,
    // a park), not only a town, a street or the first part of an address.
    bool namedPlace = false;

    // The whole address on one line: title and subtitle joined by ", ", or
    // whichever of them is not empty.
    std::string formattedAddress() const;
};

using PlaceSearchAnswer =
    std::function<void(std::vector<PlaceSearchResult> results, std::shared_ptr<NSError> error)>;

// Where place searches are answered: the places the user already has, a web
// service, a script in tests. Like a geocoder backend, a provider may answer
// on any thread, late, more than once or never; PlaceSearch turns that into
// exactly one completion on the main run loop.
class PlaceSearchProvider {
public:
    virtual ~PlaceSearchProvider() = default;
    // Places matching `query` (free text typed by the user), best first.
    virtual void searchPlaces(const std::string& query, PlaceSearchAnswer answer) = 0;
    // The same for a search about the region around `near` (where the asker
    // knows the place sought to be): a provider that ranks by distance puts
    // what lies nearer first; others answer as searchPlaces does.
    virtual void searchPlacesNear(const std::string& query, std::optional<CLLocationCoordinate2D> /*near*/,
                                  PlaceSearchAnswer answer) {
        searchPlaces(query, std::move(answer));
    }
};
