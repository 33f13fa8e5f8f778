#include <cmath>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/net/AppConfiguration.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/NSURL.h"
#include "tracking/location/LocationTracker.h"

namespace {
constexpr double kGeocodeTimeout = 30;
constexpr std::size_t kMaximumReplyBytes = 1 << 20;
// Deeper than any geocoding reply nests: a reply past it is no answer.
constexpr std::size_t kMaximumReplyDepth = 64;

// A finite number within `limit` degrees, or nothing.
std::optional<double> degrees(const nlohmann::json& value, double limit) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > limit) return std::nullopt;
    return number;
}

// The first result's "geometry" "location", whatever else the reply holds
// and in whatever order or spacing; {0, 0} when there is none or it is not a
// place on Earth.
CLLocationCoordinate2D firstLocationOf(const std::string& reply) {
    const auto tooDeep = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (static_cast<std::size_t>(depth) > kMaximumReplyDepth) throw std::length_error("nested too deeply");
        return true;
    };
    nlohmann::json body;
    try {
        body = nlohmann::json::parse(reply, tooDeep);
    } catch (const std::exception&) {
        return {};
    }
    const auto* results = body.is_object() && body.contains("results") ? &body["results"] : nullptr;
    if (!results || !results->is_array() || results->empty()) return {};
    const auto& first = (*results)[0];
    if (!first.is_object() || !first.contains("geometry") || !first["geometry"].is_object()) return {};
    const auto& geometry = first["geometry"];
    if (!geometry.contains("location") || !geometry["location"].is_object()) return {};
    const auto& location = geometry["location"];
    const auto latitude = degrees(location.value("lat", nlohmann::json()), 90);
    const auto longitude = degrees(location.value("lng", nlohmann::json()), 180);
    if (!latitude || !longitude) return {};
    return {*latitude, *longitude};
}
}  // namespace

CLLocationCoordinate2D LocationTracker::geoCodeUsingAddress(const std::string& address) {
    // Every byte outside the unreserved set is encoded, so an address with "&"
    // or "=" stays one query value.
    std::string url = AppConfiguration::mapsWebServiceURL() +
                      "/maps/api/geocode/json?sensor=false&address=" + stringByAddingPercentEncoding(address);
    if (const auto key = AppConfiguration::mapsWebServiceKey(); !key.empty())
        url += "&key=" + stringByAddingPercentEncoding(key);
    const auto outcome = performCurlGet(url, kGeocodeTimeout, kMaximumReplyBytes);
    // An error page is no answer, whatever numbers it may hold.
    if (!outcome.reply || outcome.reply->statusCode < 200 || outcome.reply->statusCode >= 300) return {};
    return firstLocationOf(outcome.reply->body);
}
