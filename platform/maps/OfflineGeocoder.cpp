#include "platform/maps/OfflineGeocoder.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/foundation/StringFormat.h"
#include "platform/maps/CLGeocoder.h"

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<double> number(std::string_view text) {
    text = trimmed(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "latitude, longitude" in the "." notation, both in range.
std::optional<CLLocationCoordinate2D> coordinateText(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto latitude = number(text.substr(0, comma));
    auto longitude = number(text.substr(comma + 1));
    if (!latitude || !longitude) return std::nullopt;
    CLLocationCoordinate2D coordinate{*latitude, *longitude};
    if (!CLLocationCoordinate2DIsValid(coordinate)) return std::nullopt;
    return coordinate;
}

std::shared_ptr<CLPlacemark> placemarkAt(const std::shared_ptr<CLLocation>& location) {
    auto placemark = std::make_shared<CLPlacemark>();
    auto c = location->coordinate();
    placemark->location = location;
    placemark->name = stringWithFormat("%f, %f", c.latitude, c.longitude);
    placemark->locality = placemark->name;
    return placemark;
}

}  // namespace

void OfflineGeocoder::reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location,
                                             CLGeocodeCompletionHandler answer) {
    answer({placemarkAt(location)}, nullptr);
}

void OfflineGeocoder::geocodeAddressString(const std::string& address, CLGeocodeCompletionHandler answer) {
    auto coordinate = coordinateText(address);
    if (!coordinate) {
        answer({}, NSError::errorWithDomain(kCLErrorDomain, kCLErrorGeocodeFoundNoResult, "No result was found."));
        return;
    }
    answer({placemarkAt(std::make_shared<CLLocation>(coordinate->latitude, coordinate->longitude))}, nullptr);
}
