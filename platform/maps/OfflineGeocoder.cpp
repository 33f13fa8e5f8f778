/*
 * Answers geocoding requests from local data: typed coordinates, places the application knows and
 * an index of towns. Both public lookups end by calling the handler before they return, and
 * placemarkAt() builds the placemarks they answer with. geocodeAddressString() tries its sources
 * in a fixed order and stops at the first that fits. The known-place lookup is shared by all
 * geocoders behind a mutex, while each geocoder loads its town index once, on first need.
 */
#include "platform/maps/OfflineGeocoder.h"

#include <charconv>
#include <optional>
#include <string_view>

#include <cstdlib>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/UserNotice.h"
#include "platform/location/CLLocationManager.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/PlaceIndex.h"

namespace {

// Strips spaces and tabs only. The result points into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The whole text must be a number: from_chars stops at the first character it cannot use, so
// "40.7N" is refused. It ignores the locale, so "." is the decimal point everywhere.
std::optional<double> number(std::string_view text) {
    text = trimmed(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "latitude, longitude" in the "." notation, both in range.
std::optional<CLLocationCoordinate2D> coordinateText(std::string_view text) {
    // Splits at the first comma only. For "1,2,3" the second part is "2,3", which number()
    // refuses, so the text goes on to be looked up as an address.
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto latitude = number(text.substr(0, comma));
    auto longitude = number(text.substr(comma + 1));
    if (!latitude || !longitude) return std::nullopt;
    CLLocationCoordinate2D coordinate{*latitude, *longitude};
    if (!CLLocationCoordinate2DIsValid(coordinate)) return std::nullopt;
    return coordinate;
}

// ICU gives back the code itself when it has no name for it; that is turned into an empty string,
// so a bare code is not shown as a country. "FR" gives "France".
std::string countryName(const std::string& code) {
    icu::UnicodeString name;
    icu::Locale("", code.c_str()).getDisplayCountry(icu::Locale::getEnglish(), name);
    std::string text;
    name.toUTF8String(text);
    return text == code ? std::string() : text;
}

// The placemark keeps the location passed in, even when the town named lies some way off.
std::shared_ptr<CLPlacemark> placemarkAt(const std::shared_ptr<CLLocation>& location, std::optional<Town> town) {
    auto placemark = std::make_shared<CLPlacemark>();
    auto c = location->coordinate();
    placemark->location = location;
    if (!town) {
        placemark->name = stringWithFormat("%f, %f", c.latitude, c.longitude);
        placemark->locality = placemark->name;
        return placemark;
    }
    placemark->name = town->name;
    // Without a region the name stands alone, with no comma left hanging.
    placemark->locality = town->region.empty() ? town->name : town->name + ", " + town->region;
    placemark->administrativeArea = town->region;
    placemark->ISOcountryCode = town->countryCode;
    placemark->country = countryName(town->countryCode);
    return placemark;
}

// No index and no nearest town end alike: the place is named by its coordinates.
std::shared_ptr<CLPlacemark> placemarkAt(const std::shared_ptr<CLLocation>& location, const PlaceIndex* places) {
    const auto c = location->coordinate();
    return placemarkAt(location, places ? places->nearest(c.latitude, c.longitude) : std::nullopt);
}

std::mutex knownMutex;
OfflineGeocoder::KnownPlaceLookup& knownPlaces() {
    static OfflineGeocoder::KnownPlaceLookup lookup;
    return lookup;
}

std::optional<PlaceSearchResult> knownPlace(const std::string& address) {
    // Copied under the lock and called after it is released, so the lookup may take its time or
    // call setKnownPlaces() without a deadlock.
    OfflineGeocoder::KnownPlaceLookup lookup;
    {
        std::lock_guard lock(knownMutex);
        lookup = knownPlaces();
    }
    if (!lookup) return std::nullopt;
    auto found = lookup(address);
    // A match without a coordinate counts as none, so the caller may read the coordinate unchecked
    // and the town search still gets its turn.
    if (!found || !found->coordinate) return std::nullopt;
    return found;
}

}  // namespace

OfflineGeocoder::OfflineGeocoder(std::string placeNamesFolder) : folder_(std::move(placeNamesFolder)) {}

void OfflineGeocoder::setKnownPlaces(KnownPlaceLookup lookup) {
    std::lock_guard lock(knownMutex);
    knownPlaces() = std::move(lookup);
}

std::string OfflineGeocoder::defaultPlaceNamesFolder() {
    if (const char* configured = std::getenv("DRIVLO_PLACE_NAMES")) return configured;
#ifdef DRIVLO_PLACE_NAMES_DIR
    return DRIVLO_PLACE_NAMES_DIR;
#else
    return {};
#endif
}

// Returns null when there is no data. A failed load is not tried again by this geocoder, so data
// put in place later is not picked up. places_ owns the index, so the pointer is good for as long
// as the geocoder lives.
const PlaceIndex* OfflineGeocoder::places() {
    std::call_once(loaded_, [this] {
        // Said once, where the user sees it: every place named by its coordinates looks like a fault.
        if (folder_.empty()) {
            SystemLog::notice("Places are named by their coordinates: no place-name data is set up.");
            return;
        }
        std::string error;
        places_ = PlaceIndex::shared(folder_, &error);
        if (!places_)
            SystemLog::notice("Places are named by their coordinates: no place-name data (" + error + ").");
    });
    return places_.get();
}

void OfflineGeocoder::reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location,
                                             CLGeocodeCompletionHandler answer) {
    answer({placemarkAt(location, places())}, nullptr);
}

void OfflineGeocoder::geocodeAddressString(const std::string& address, CLGeocodeCompletionHandler answer) {
    if (auto coordinate = coordinateText(address)) {
        answer({placemarkAt(std::make_shared<CLLocation>(coordinate->latitude, coordinate->longitude), places())},
               nullptr);
        return;
    }
    // A place the application knows, which its search offers before any town.
    if (auto known = knownPlace(address)) {
        auto placemark = placemarkAt(std::make_shared<CLLocation>(known->coordinate->latitude,
                                                                  known->coordinate->longitude),
                                     places());
        // Only the name is replaced; locality, region and country stay those of the nearest town.
        placemark->name = known->title;
        answer({placemark}, nullptr);
        return;
    }
    // A town, as the place search finds it from the same text, the nearest to
    // the device first: the first the search would offer.
    std::optional<std::pair<double, double>> near;
    // Without a device location `near` stays empty and the towns are searched without a point to
    // be near to.
    if (auto device = std::make_shared<CLLocationManager>()->location())
        near = std::make_pair(device->coordinate().latitude, device->coordinate().longitude);
    const auto* towns = places();
    // Missing data gives an empty list, so it ends in the same "no result" error as an unknown
    // name.
    const auto found = towns ? towns->townsNamedBy(address, near, 1) : std::vector<Town>{};
    if (found.empty()) {
        answer({}, NSError::errorWithDomain(kCLErrorDomain, kCLErrorGeocodeFoundNoResult, "No result was found."));
        return;
    }
    // Passes the town that was found instead of looking up the nearest one again, so the answer
    // bears the name that matched.
    answer({placemarkAt(std::make_shared<CLLocation>(found.front().latitude, found.front().longitude), found.front())},
           nullptr);
}
