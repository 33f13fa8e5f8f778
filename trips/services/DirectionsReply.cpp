/*
 * Turns the JSON bodies of map web-service replies into a route path, a length in metres, or a
 * number with its unit. Each reader parses the body afresh, then walks down it through nested
 * lookups that pass nullptr along, so one check at the end covers a step missing at any depth. The
 * pointers found on the way refer into the parsed document, which has to stay alive until the
 * result is built.
 */
#include "trips/services/DirectionsReply.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The member `key` of `value` when `value` is an object holding it, else nullptr.
const json* member(const json* value, const char* key) {
    if (!value || !value->is_object()) return nullptr;
    auto it = value->find(key);
    return it == value->end() ? nullptr : &*it;
}

// The first element of `value` when it is a non-empty array, else nullptr.
const json* first(const json* value) {
    if (!value || !value->is_array() || value->empty()) return nullptr;
    return &value->front();
}

std::optional<json> parsed(const std::optional<std::string>& body) {
    if (!body) return std::nullopt;
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // turns into nothing.
    json document = json::parse(*body, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

}  // namespace

namespace DirectionsReply {

std::shared_ptr<GMSPath> routePath(const std::optional<std::string>& body) {
    auto document = parsed(body);
    if (!document) return nullptr;
    const json* points = member(member(first(member(&*document, "routes")), "overview_polyline"), "points");
    // get<std::string>() throws on a value of another type, so the type is checked first.
    if (!points || !points->is_string()) return nullptr;
    return GMSPath::pathFromEncodedPath(points->get<std::string>());
}

double routeDistance(const std::optional<std::string>& body) {
    auto document = parsed(body);
    if (!document) return 0;
    const json* leg = first(member(first(member(&*document, "routes")), "legs"));
    const json* value = member(member(leg, "distance"), "value");
    if (!value || !value->is_number()) return 0;
    double meters = value->get<double>();
    return std::isfinite(meters) && meters >= 0 ? meters : 0;
}

std::optional<MatrixDistance> matrixDistance(const std::optional<std::string>& body) {
    auto document = parsed(body);
    if (!document) return std::nullopt;
    const json* element = first(member(first(member(&*document, "rows")), "elements"));
    const json* text = member(member(element, "distance"), "text");
    if (!text || !text->is_string()) return std::nullopt;
    const auto& s = text->get_ref<const std::string&>();
    auto blank = s.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    MatrixDistance distance;
    auto [end, error] = std::from_chars(s.data(), s.data() + blank, distance.value);
    // The number must fill everything before the blank: "12.3 km" parses up to the blank and
    // passes, "12x km" stops at the x and gives nothing.
    if (error != std::errc() || end != s.data() + blank || !std::isfinite(distance.value)) return std::nullopt;
    auto unitEnd = s.find(' ', blank + 1);
    // In "12.3 km" the blank is at 4 and no second one follows, so the unit is "km"; a second
    // blank would end it.
    distance.unit = s.substr(blank + 1, unitEnd == std::string::npos ? std::string::npos : unitEnd - blank - 1);
    return distance;
}

}  // namespace DirectionsReply
