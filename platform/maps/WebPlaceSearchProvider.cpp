/*
 * Sends a text query to a geocoding service and turns the JSON reply into place results. The
 * completion handler of searchPlaces() deals with transport errors and bad statuses before
 * parseReply() sees the body. Parsing is strict about the whole and lenient about the parts: a
 * body that is not an array throws, while an entry without a usable position or without text is
 * skipped.
 */
#include "platform/maps/WebPlaceSearchProvider.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/maps/MKDirections.h"
#include "platform/net/NSURLSession.h"

namespace {

constexpr int kResultLimit = 10;

// Accepts a number or a text that is a number to its last character: "48.5" gives 48.5, while
// "48.5N" gives nothing because stod stops before the "N". stod throws on text that is no number
// or is out of range, and that also ends as no value.
std::optional<double> degrees(const nlohmann::json& value) {
    try {
        if (value.is_number()) return value.get<double>();
        if (value.is_string()) {
            std::size_t used = 0;
            const auto text = value.get<std::string>();
            double number = std::stod(text, &used);
            if (used == text.size()) return number;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // The first search found a character that is not a space, so the search from the end must find
    // one too.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The classes of places whose name is only where they are: a town, a
// region, a street, a river. Anything else named is a place of its own.
bool namesAPlaceOfItsOwn(const nlohmann::json& item) {
    static const std::set<std::string> whereabouts = {"place", "boundary", "highway", "landuse", "natural", "waterway"};
    const std::string category = textOf(item, "category");
    // An entry without a category is not counted as a named place, since nothing tells whether its
    // name is only a whereabouts.
    return !textOf(item, "name").empty() && !category.empty() && !whereabouts.contains(category);
}

PlaceSearchResult placeFrom(const nlohmann::json& item) {
    PlaceSearchResult place;
    const std::string address = textOf(item, "display_name");
    place.title = textOf(item, "name");
    // Without a comma, find() gives npos and the whole address becomes the title.
    if (place.title.empty()) place.title = trimmed(address.substr(0, address.find(',')));
    // The address repeats the name first; the rest is the subtitle.
    if (address.rfind(place.title, 0) == 0) {
        // With the title "Old Mill" and the address "Old Mill, Riverside, Northland" the rest is
        // ", Riverside, Northland"; dropping the comma and the space leaves "Riverside,
        // Northland".
        place.subtitle = trimmed(address.substr(place.title.size()));
        if (!place.subtitle.empty() && place.subtitle.front() == ',') place.subtitle = trimmed(place.subtitle.substr(1));
    } else if (address != place.title) {
        place.subtitle = address;
    }
    place.namedPlace = namesAPlaceOfItsOwn(item);
    if (auto tags = item.find("extratags"); tags != item.end() && tags->is_object()) {
        place.phoneNumber = textOf(*tags, "phone");
        if (place.phoneNumber.empty()) place.phoneNumber = textOf(*tags, "contact:phone");
    }
    return place;
}

std::shared_ptr<NSError> serviceError(long status) {
    // 429 is HTTP's "Too Many Requests", told apart so that a caller can see it is being
    // throttled.
    return NSError::errorWithDomain(MKErrorDomain, status == 429 ? MKErrorLoadingThrottled : MKErrorServerFailure,
                                    "The place search service answered with status " + std::to_string(status) + ".");
}

}  // namespace

WebPlaceSearchProvider::WebPlaceSearchProvider(std::string baseURL, std::shared_ptr<NSURLSession> session)
    : baseURL_(std::move(baseURL)), session_(session ? std::move(session) : NSURLSession::sharedSession()) {}

std::string WebPlaceSearchProvider::searchURL(const std::string& query) const {
    return baseURL_ + "/search?q=" + stringByAddingPercentEncoding(query) +
           "&format=jsonv2&limit=" + std::to_string(kResultLimit) + "&extratags=1";
}

std::vector<PlaceSearchResult> WebPlaceSearchProvider::parseReply(const std::string& body) {
    // With exceptions turned off, broken JSON comes back as a discarded value and is refused
    // together with replies that are not arrays.
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_array()) throw std::invalid_argument("not a list of places");
    std::vector<PlaceSearchResult> places;
    for (const auto& item : reply) {
        if (!item.is_object()) continue;
        // A missing field is replaced by a JSON null, which degrees() turns into no value.
        auto latitude = degrees(item.value("lat", nlohmann::json()));
        auto longitude = degrees(item.value("lon", nlohmann::json()));
        // stod also reads "nan" and "inf". NaN would pass both range tests, as comparisons with it
        // are false, so finiteness is tested separately.
        if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) ||
            std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180)
            continue;
        auto place = placeFrom(item);
        if (place.title.empty() && place.subtitle.empty()) continue;
        place.coordinate = CLLocationCoordinate2D{*latitude, *longitude};
        places.push_back(std::move(place));
    }
    return places;
}

void WebPlaceSearchProvider::searchPlaces(const std::string& query, PlaceSearchAnswer answer) {
    auto task = session_->dataTaskWithURL(
        NSURL::URLWithString(searchURL(query)),
        [answer = std::move(answer)](std::optional<std::string> data, std::shared_ptr<NSHTTPURLResponse> response,
                                     std::shared_ptr<NSError> error) {
            if (error) return answer({}, error);
            // No response at all counts as status 0 and so falls into the error branch below.
            const long status = response ? response->statusCode : 0;
            if (status < 200 || status >= 300) return answer({}, serviceError(status));
            try {
                answer(parseReply(data.value_or("")), nullptr);
            } catch (const std::exception&) {
                answer({}, NSError::errorWithDomain(MKErrorDomain, MKErrorServerFailure,
                                                    "The place search service sent a reply it cannot read."));
            }
        });
    task->resume();
}
