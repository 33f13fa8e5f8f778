/*
 * Builds a route request's URL in one of two dialects, sends it through a URL session and passes
 * the status and body of the reply to the matching reader in RouteReplies. The dialect is
 * consulted twice, for the address and for the reply, and the two choices must agree. The
 * completion handler holds the dialect and the answer but not the provider, so it does not depend
 * on the provider still being there.
 */
#include "platform/maps/WebDirectionsProvider.h"

#include "platform/foundation/StringFormat.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/RouteReplies.h"
#include "platform/net/NSURLSession.h"

namespace {

CLLocationCoordinate2D coordinateOf(const std::shared_ptr<MKMapItem>& item) {
    return item && item->placemark ? item->placemark->coordinate : CLLocationCoordinate2D{};
}

}  // namespace

WebDirectionsProvider::WebDirectionsProvider(Dialect dialect, std::string baseURL, std::string key,
                                             std::shared_ptr<NSURLSession> session)
    : dialect_(dialect),
      baseURL_(std::move(baseURL)),
      key_(std::move(key)),
      session_(session ? std::move(session) : NSURLSession::sharedSession()) {}

std::string WebDirectionsProvider::requestURL(const MKDirectionsRequest& request) const {
    const auto from = coordinateOf(request.source), to = coordinateOf(request.destination);
    // This dialect puts longitude first: latitude 48.5 and longitude 9.25 become
    // "9.250000,48.500000". The other dialect puts latitude first.
    if (dialect_ == Dialect::RouteService)
        return baseURL_ + stringWithFormat("/route/v1/driving/%.6f,%.6f;%.6f,%.6f", from.longitude, from.latitude,
                                           to.longitude, to.latitude) +
               "?overview=full&geometries=polyline&alternatives=false&steps=false";
    // key_ is a plain string and so becomes an optional that holds a value; only direct callers of
    // directionsURL() can leave the key parameter out.
    return directionsURL(baseURL_, from, to, key_);
}

std::string WebDirectionsProvider::directionsURL(const std::string& baseURL, CLLocationCoordinate2D from,
                                                 CLLocationCoordinate2D to, const std::optional<std::string>& key) {
    std::string url = baseURL + "/maps/api/directions/json?" +
                      stringWithFormat("&origin=%f,%f&destination=%f,%f", from.latitude, from.longitude,
                                       to.latitude, to.longitude) +
                      "&mode=driving";
    // Encoded so that a character such as "&" inside the key cannot end the parameter early.
    if (key) url += "&key=" + stringByAddingPercentEncoding(*key);
    return url;
}

void WebDirectionsProvider::calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) {
    auto task = session_->dataTaskWithURL(
        NSURL::URLWithString(requestURL(request)),
        [dialect = dialect_, answer = std::move(answer)](std::optional<std::string> data,
                                                         std::shared_ptr<NSHTTPURLResponse> response,
                                                         std::shared_ptr<NSError> error) {
            // Only a transport failure ends here. HTTP error statuses go on to the reader, with a
            // missing body read as empty text.
            if (error || !response) {
                answer(nullptr, NSError::errorWithDomain(MKErrorDomain, MKErrorServerFailure,
                                                         "The routing service cannot be reached."));
                return;
            }
            const auto reading = dialect == Dialect::RouteService
                                     ? RouteReplies::routeService(response->statusCode, data.value_or(""))
                                     : RouteReplies::directions(response->statusCode, data.value_or(""));
            answer(reading.response, reading.error);
        });
    task->resume();
}
