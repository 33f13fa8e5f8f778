/*
 * Turns coordinates into address text, and address text into a location, through CLGeocoder. One
 * reverse look-up gives a name and an address, a smaller one gives the address alone, and the
 * profile update builds on the smaller one after storing the device's own coordinates. Geocoding
 * answers come back through completions, so each closure owns what it will need by then: the
 * completion and, for the update, the profile too.
 */
#include "account/profile/UserProfileData.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/CLLocationManager.h"
#include "platform/maps/CLGeocoder.h"
#include "store/Position.h"
#include "trips/services/MapController.h"

namespace {

// "12, Main St, Downtown, Springfield": each part only when known. Without a
// town the text ends in ", " as the screens have always shown it.
std::string addressOf(const CLPlacemark& placemark) {
    // With only the thoroughfare "Main St" and the locality "Springfield" known, the result is
    // "Main St, Springfield"; with nothing known it is empty.
    std::string address;
    for (const auto* part : {&placemark.subThoroughfare, &placemark.thoroughfare, &placemark.subLocality})
        if (!part->empty()) address += *part + ", ";
    address += placemark.locality;
    return address;
}

std::string nameOf(const CLPlacemark& placemark) {
    return placemark.name.empty() ? placemark.subLocality : placemark.name;
}

std::shared_ptr<CLLocation> locationAt(CLLocationCoordinate2D coordinate) {
    return std::make_shared<CLLocation>(coordinate.latitude, coordinate.longitude);
}

// The device's last known position, asked for as the route recorder asks for it.
std::shared_ptr<CLLocation> lastKnownPosition() {
    auto manager = std::make_shared<CLLocationManager>();
    manager->setDistanceFilter(kCLDistanceFilterNone);
    manager->setDesiredAccuracy(kCLLocationAccuracyBest);
    manager->startUpdatingHeading();
    // The position is read at once, without waiting for a new fix, so the caller must be ready for
    // null.
    return manager->location();
}

}  // namespace

void MapController::reverseAddress(CLLocationCoordinate2D coordinate, AddressCompletion completion) {
    CLGeocoder().reverseGeocodeLocation(
        locationAt(coordinate), [completion = std::move(completion)](auto placemarks, auto error) {
            // An empty list or a null first placemark counts as failure even without an error. The
            // completion then gets two empty strings and a null error, so a null error alone does
            // not prove that a place was found.
            if (error || placemarks.empty() || !placemarks.front()) {
                SystemLog::write(stringWithFormat("CLGeocoder reverseGeocodeLocation error: %@",
                                                  error ? error->localizedDescription() : std::string()));
                if (completion) completion("", "", error);
                return;
            }
            if (completion) completion(nameOf(*placemarks.front()), addressOf(*placemarks.front()), nullptr);
        });
}

void MapController::reverseAddressMinimal(CLLocationCoordinate2D coordinate, MinimalAddressCompletion completion) {
    CLGeocoder().reverseGeocodeLocation(locationAt(coordinate),
                                        [completion = std::move(completion)](auto placemarks, auto error) {
                                            if (!completion) return;
                                            if (error || placemarks.empty() || !placemarks.front())
                                                completion("", error);
                                            else
                                                completion(addressOf(*placemarks.front()), nullptr);
                                        });
}

void MapController::setLatLongAddress(const std::shared_ptr<UserProfileData>& profile,
                                      std::function<void(bool)> completion) {
    auto position = lastKnownPosition();
    auto coordinate = position ? position->coordinate() : CLLocationCoordinate2D{};
    // This exit calls the completion before the method returns and leaves the profile untouched.
    if (!profile || !hasPosition(coordinate)) {
        if (completion) completion(true);
        return;
    }
    profile->latitude_ = stringWithFormat("%f", coordinate.latitude);
    profile->longitude_ = stringWithFormat("%f", coordinate.longitude);
    // The coordinates are already stored by now and stay if the look-up fails, while the address
    // becomes empty. Capturing the shared pointer keeps the profile alive until the answer comes.
    reverseAddressMinimal(coordinate, [profile, completion = std::move(completion)](std::string address, auto) {
        profile->address_ = address;
        if (completion) completion(true);
    });
}

void MapController::getCoordinatesFromAddressString(const std::string& address, LocationCompletion completion) {
    CLGeocoder().geocodeAddressString(address, [completion = std::move(completion)](auto placemarks, auto error) {
        if (!completion) return;
        // The error is passed on in both cases; a null location means that no first placemark
        // came.
        if (!placemarks.empty() && placemarks.front())
            completion(placemarks.front()->location, error);
        else
            completion(nullptr, error);
    });
}
