/*
 * Turns a routing web reply into a Reading that holds either a response with one route or an
 * error. Each of the two readers sorts out the refusals of its own format, then hands the distance
 * and the line to the shared route(), which checks both. The lookup helpers answer nullptr for
 * what is absent or of the wrong kind. Their pointers lead into the parsed reply, a local of the
 * reader, so they must not outlive it.
 */
#include "platform/maps/RouteReplies.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/maps/MKDirections.h"

namespace {

using nlohmann::json;

RouteReplies::Reading failure(long code, const std::string& why) {
    return {nullptr, NSError::errorWithDomain(MKErrorDomain, code, why)};
}

// A key whose value is JSON null is still found: route() accepts an absent line but refuses a null
// one, as it is not a string.
const json* member(const json& value, const char* key) {
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

// Takes nullptr too, so it can be wrapped straight around member().
const json* firstOf(const json* value) {
    return value && value->is_array() && !value->empty() ? &value->front() : nullptr;
}

// A missing key, a value that is no string and an empty string all come out empty.
std::string textOf(const json& value, const char* key) {
    const json* found = member(value, key);
    return found && found->is_string() ? found->get<std::string>() : std::string();
}

// A route of `meters` along `line` (an encoded polyline, may be absent).
RouteReplies::Reading route(const json* meters, const json* line) {
    if (!meters || !meters->is_number()) return failure(MKErrorDecodingFailed, "The route has no distance.");
    const double distance = meters->get<double>();
    // Zero metres passes when the reply really says 0; a negative number does not.
    if (!std::isfinite(distance) || distance < 0) return failure(MKErrorDecodingFailed, "The route's distance is not a distance.");
    std::shared_ptr<GMSPath> path;
    // Without a line the route still succeeds, with a null path.
    if (line) {
        if (!line->is_string()) return failure(MKErrorDecodingFailed, "The route's line is not a polyline.");
        path = GMSPath::pathFromEncodedPath(line->get<std::string>());
        if (!path) return failure(MKErrorDecodingFailed, "The route's line is malformed.");
    }
    auto response = std::make_shared<MKDirectionsResponse>();
    response->routes.push_back(std::make_shared<MKRoute>(MKRoute{distance, std::move(path)}));
    return {std::move(response), nullptr};
}

// What an HTTP status alone says, when the body says nothing better.
RouteReplies::Reading statusFailure(long httpStatus) {
    if (httpStatus == 429) return failure(MKErrorLoadingThrottled, "The routing service is busy.");
    return failure(MKErrorServerFailure, "The routing service answered with status " + std::to_string(httpStatus) + ".");
}

bool isSuccess(long httpStatus) { return httpStatus >= 200 && httpStatus < 300; }

}  // namespace

namespace RouteReplies {

Reading directions(long httpStatus, const std::string& body) {
    // Here the status is judged before the body is parsed, the reverse of routeService().
    if (!isSuccess(httpStatus)) return statusFailure(httpStatus);
    // The false turns parse exceptions off; malformed text yields a discarded value instead.
    const json reply = json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) return failure(MKErrorDecodingFailed, "The reply is not a route.");
    const std::string status = textOf(reply, "status");
    if (status == "ZERO_RESULTS" || status == "NOT_FOUND") return failure(MKErrorDirectionsNotFound, "No route was found.");
    if (status == "OVER_QUERY_LIMIT") return failure(MKErrorLoadingThrottled, "The routing service is busy.");
    if (!status.empty() && status != "OK") return failure(MKErrorServerFailure, "The routing service refused: " + status);
    const json* first = firstOf(member(reply, "routes"));
    // An empty "routes" under "OK" means no route was found; without any status the reply cannot
    // be understood at all.
    if (!first) return failure(status == "OK" ? MKErrorDirectionsNotFound : MKErrorDecodingFailed, "No route was sent.");
    const json* leg = firstOf(member(*first, "legs"));
    const json* overview = member(*first, "overview_polyline");
    return route(leg && member(*leg, "distance") ? member(*member(*leg, "distance"), "value") : nullptr,
                 overview ? member(*overview, "points") : nullptr);
}

Reading routeService(long httpStatus, const std::string& body) {
    const json reply = json::parse(body, nullptr, false);
    // An unreadable body leaves the code empty, so an HTML page sent with status 502 passes the
    // code checks and ends in statusFailure().
    const std::string code = reply.is_discarded() ? std::string() : textOf(reply, "code");
    // The engine says why in its body, with an error status too.
    if (code == "NoRoute") return failure(MKErrorDirectionsNotFound, "No route was found.");
    if (code == "NoSegment") return failure(MKErrorPlacemarkNotFound, "No road is near a place.");
    if (!isSuccess(httpStatus)) return statusFailure(httpStatus);
    if (reply.is_discarded() || !reply.is_object()) return failure(MKErrorDecodingFailed, "The reply is not a route.");
    // A missing code means the reply is not in this format, while any other code is the service's
    // own refusal.
    if (code != "Ok") return failure(code.empty() ? MKErrorDecodingFailed : MKErrorServerFailure,
                                     "The routing service refused: " + code);
    const json* first = firstOf(member(reply, "routes"));
    if (!first) return failure(MKErrorDecodingFailed, "No route was sent.");
    return route(member(*first, "distance"), member(*first, "geometry"));
}

}  // namespace RouteReplies
