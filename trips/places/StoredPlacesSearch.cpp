/*
 * Answers an address query from data on the device: rows of the favourites and trip place tables
 * first, then towns from a place-name folder. Both kinds become PlaceSearchResult values and pass
 * through one set of folded formatted addresses, so a town that repeats a stored place is dropped.
 * storedPlacesMatching does the store half alone and also serves the offline geocoder as its
 * lookup of known addresses. placeNamesLoading asks whichever provider PlaceSearch holds, which
 * installPlaceSearch sets.
 */
#include "trips/places/StoredPlacesSearch.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <vector>

#include "platform/location/CLLocationManager.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/PlaceIndex.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "platform/maps/PlaceSearch.h"
#include "platform/maps/WebPlaceSearchProvider.h"
#include "platform/net/AppConfiguration.h"
#include "store/Records.h"
#include "store/TableSupport.h"

namespace {

// One row of either table. The coordinates stay optional, since a row may lack them.
struct StoredPlace {
    std::string name;
    std::string address;
    OptDecimal latitude;
    OptDecimal longitude;
};

// The unsigned char parameter keeps bytes above 127 from reaching std::tolower as negative values,
// for which it is undefined.
std::string folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Strips spaces only, not tabs. Text of nothing but spaces returns early, so the length below is
// computed from two real positions: "  Pula " has first 2 and last 5, giving 4 characters.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The words must already be folded, as only the haystack is folded here. A word may match inside a
// longer one ("ula" finds "Pula"), and an empty list would match every place, which is why the
// caller turns empty queries away.
bool matches(const StoredPlace& place, const std::vector<std::string>& words) {
    const std::string haystack = folded(place.name + " " + place.address);
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& word) { return haystack.find(word) != std::string::npos; });
}

std::vector<StoredPlace> placesOf(const char* entity) {
    std::vector<StoredPlace> places;
    NSFetchRequest request;
    request.entityName = entity;
    for (const auto& row : TableSupport::fetch(TableSupport::delegateContext(), request))
        places.push_back({textOf(row, "name"), textOf(row, "address"), row->decimalValue("latitude"),
                          row->decimalValue("longitude")});
    return places;
}

// Splits the address at its first comma: "10 Main St, Pula, Istria" gives the title "10 Main St"
// and the subtitle "Pula, Istria". Without a comma, substr with npos takes the whole address as
// title.
PlaceSearchResult resultFor(const StoredPlace& place) {
    PlaceSearchResult result;
    const auto comma = place.address.find(',');
    if (place.address.empty()) {
        result.title = place.name;
    } else {
        result.title = trimmed(place.address.substr(0, comma));
        if (comma != std::string::npos) result.subtitle = trimmed(place.address.substr(comma + 1));
    }
    // A missing decimal counts as 0, and only the pair 0, 0 leaves the coordinate unset: latitude
    // 0 with longitude 32.5 is kept.
    const double latitude = place.latitude ? place.latitude->doubleValue() : 0;
    const double longitude = place.longitude ? place.longitude->doubleValue() : 0;
    if (latitude != 0 || longitude != 0) result.coordinate = CLLocationCoordinate2D{latitude, longitude};
    return result;
}

// The device's last known position, else the middle of the region searched:
// the nearest towns to it come first.
std::optional<std::pair<double, double>> bestPositionKnown(std::optional<CLLocationCoordinate2D> near) {
    if (auto location = std::make_shared<CLLocationManager>()->location())
        return std::make_pair(location->coordinate().latitude, location->coordinate().longitude);
    // A coordinate of 0 is none.
    if (near && near->latitude != 0 && near->longitude != 0) return std::make_pair(near->latitude, near->longitude);
    return std::nullopt;
}

}  // namespace

std::vector<PlaceSearchResult> storedPlacesMatching(const std::string& query, std::size_t limit) {
    std::vector<std::string> words;
    // Folding before the split gives matches() its lower-case words. Extraction skips runs of
    // whitespace, so a blank query yields no words.
    std::istringstream split(folded(query));
    for (std::string word; split >> word;) words.push_back(word);
    std::vector<PlaceSearchResult> results;
    // A limit of 0 must end here: the loop compares the size with the limit only after adding a
    // result, so it would never meet 0.
    if (words.empty() || limit == 0) return results;

    auto places = placesOf(FavoriteAddressRecord::entityName);
    auto tripPlaces = placesOf(PlaceDataRecord::entityName);
    // Relies on the fetch giving the oldest rows first.
    std::reverse(tripPlaces.begin(), tripPlaces.end());  // the newest first
    places.insert(places.end(), tripPlaces.begin(), tripPlaces.end());

    std::set<std::string> offered;
    for (const auto& place : places) {
        if (!matches(place, words)) continue;
        auto result = resultFor(place);
        // Tested before the address is recorded as offered, so a row without coordinates does not
        // block a later row that has the same address and a position.
        if (result.title.empty() || !result.coordinate) continue;  // nothing to show or nowhere to go
        // insert reports false for an address already there, so the earliest wins: a favourite is
        // kept over a trip place of the same address.
        if (!offered.insert(folded(result.formattedAddress())).second) continue;
        results.push_back(std::move(result));
        if (results.size() == limit) break;
    }
    return results;
}

StoredPlacesSearch::StoredPlacesSearch(std::string placeNamesFolder) : placeNamesFolder_(std::move(placeNamesFolder)) {}

void StoredPlacesSearch::addTowns(const std::string& query, std::optional<CLLocationCoordinate2D> near,
                                  std::vector<PlaceSearchResult>& results, std::set<std::string>& offered) const {
    // The size test also keeps the subtraction below from wrapping round, as both sides are
    // unsigned. With 18 stored places at most 2 towns are asked for; a town dropped as a duplicate
    // is not replaced, so the list may end below the maximum.
    if (placeNamesFolder_.empty() || results.size() >= kMaximumResults) return;
    const std::string name = trimmed(query);
    if (name.empty()) return;
    // While the towns are read the stored places are all there is; the
    // search view asks again once they are in.
    auto towns = PlaceNamesLoader::shared()->towns(placeNamesFolder_);
    if (!towns) return;
    for (const auto& town : towns->townsNamedBy(name, bestPositionKnown(near), kMaximumResults - results.size())) {
        PlaceSearchResult result;
        result.title = town.name;
        result.subtitle = town.region;
        result.coordinate = CLLocationCoordinate2D{town.latitude, town.longitude};
        if (!offered.insert(folded(result.formattedAddress())).second) continue;
        results.push_back(std::move(result));
    }
}

void StoredPlacesSearch::searchPlaces(const std::string& query, PlaceSearchAnswer answer) {
    searchPlacesNear(query, std::nullopt, std::move(answer));
}

void StoredPlacesSearch::searchPlacesNear(const std::string& query, std::optional<CLLocationCoordinate2D> near,
                                          PlaceSearchAnswer answer) {
    auto results = storedPlacesMatching(query, kMaximumResults);
    std::set<std::string> offered;
    // storedPlacesMatching keeps its own set to itself, so the addresses are gathered again for
    // addTowns to check against.
    for (const auto& result : results) offered.insert(folded(result.formattedAddress()));
    addTowns(query, near, results, offered);
    // Called before this method returns, so a caller must be ready for its answer during the call.
    answer(std::move(results), nullptr);
}

// Without a folder the loader is not asked, and whenRead is dropped uncalled.
bool StoredPlacesSearch::townsLoading(std::function<void()> whenRead) const {
    return !placeNamesFolder_.empty() && PlaceNamesLoader::shared()->isLoading(placeNamesFolder_, std::move(whenRead));
}

bool placeNamesLoading(std::function<void()> whenRead) {
    // The cast gives null for another kind of provider or for none, and the answer is then false.
    auto stored = std::dynamic_pointer_cast<StoredPlacesSearch>(PlaceSearch::provider());
    return stored && stored->townsLoading(std::move(whenRead));
}

void installPlaceSearch() {
    // A stored place's address typed back is located where the store has it,
    // as the offline search offers it first.
    OfflineGeocoder::setKnownPlaces([](const std::string& address) -> std::optional<PlaceSearchResult> {
        // The store is searched at each lookup, so places saved after installation are found too.
        // A limit of 1 stops at the first match.
        auto found = storedPlacesMatching(address, 1);
        if (found.empty()) return std::nullopt;
        return found.front();
    });
    // The address is read only here, so a changed configuration takes effect at the next call.
    const std::string url = AppConfiguration::placeSearchURL();
    if (url.empty())
        PlaceSearch::setProvider(std::make_shared<StoredPlacesSearch>(OfflineGeocoder::defaultPlaceNamesFolder()));
    else
        PlaceSearch::setProvider(std::make_shared<WebPlaceSearchProvider>(url));
}
