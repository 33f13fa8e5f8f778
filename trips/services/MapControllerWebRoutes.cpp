/*
 * Fetches the path or the length of a route from one of two sources, MapKit or the directions web
 * service, as routesComeFromDirectionsWebService() decides on each call. The MapKit branch takes
 * what it needs from the first route of the answer. The web branch builds a URL and has a
 * DirectionsReply function parse the body on the session's worker thread, before the result goes
 * to the main run loop.
 */
#include "platform/maps/MKDirections.h"
#include "platform/maps/RoadRouting.h"
#include "platform/maps/WebDirectionsProvider.h"
#include "platform/net/AppConfiguration.h"
#include "trips/services/DirectionsReply.h"
#include "trips/services/MapController.h"
#include "trips/services/MapsWebRequest.h"

namespace {

CLLocationCoordinate2D coordinateOf(const std::shared_ptr<CLLocation>& location) {
    return location ? location->coordinate() : CLLocationCoordinate2D{};
}

// The first route of a directions answer, or nullptr.
std::shared_ptr<MKRoute> firstRoute(const std::shared_ptr<MKDirectionsResponse>& response) {
    // The front entry may itself be null, so callers test the returned route rather than the
    // response.
    return response && !response->routes.empty() ? response->routes.front() : nullptr;
}

}  // namespace

std::string MapController::directionsURL(const std::shared_ptr<CLLocation>& origin,
                                         const std::shared_ptr<CLLocation>& destination, bool withKey) {
    // Without the key the URL builder receives nullopt, which is distinct from an empty key.
    return WebDirectionsProvider::directionsURL(
        AppConfiguration::mapsWebServiceURL(), coordinateOf(origin), coordinateOf(destination),
        withKey ? std::optional(AppConfiguration::mapsWebServiceKey()) : std::nullopt);
}

void MapController::fetchPolylineWithOrigin(const std::shared_ptr<CLLocation>& origin,
                                            const std::shared_ptr<CLLocation>& destination,
                                            PathCompletion completion) {
    if (!routesComeFromDirectionsWebService()) {
        drivingDirections(origin, destination)
            ->calculateDirectionsWithCompletionHandler(
                [completion = std::move(completion)](std::shared_ptr<MKDirectionsResponse> response, auto) {
                    // The error is not looked at: a failure shows as a missing route, and the
                    // completion then gets a null path.
                    auto route = firstRoute(response);
                    if (completion) completion(route ? route->polyline : nullptr);
                });
        // The return keeps the sources exclusive. The completion has been moved into the closure
        // above, so running on would send a second request with a moved-from completion.
        return;
    }
    // The result type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function. The parser also runs when no usable reply came, with nullopt, so it must
    // accept that.
    getMapsWebReply<std::shared_ptr<GMSPath>>(directionsURL(origin, destination), DirectionsReply::routePath,
                                              [completion = std::move(completion)](std::shared_ptr<GMSPath> path) {
                                                  if (completion) completion(std::move(path));
                                              });
}

void MapController::getGoogleDistanceFromOrigin(const std::shared_ptr<CLLocation>& origin,
                                                const std::shared_ptr<CLLocation>& destination,
                                                std::function<void(double meters)> completion) {
    if (!routesComeFromDirectionsWebService()) {
        drivingDirections(origin, destination)
            ->calculateDirectionsWithCompletionHandler(
                [completion = std::move(completion)](std::shared_ptr<MKDirectionsResponse> response, auto) {
                    auto route = firstRoute(response);
                    // A missing route is reported as 0 metres, so this callback has no separate
                    // sign of failure.
                    if (completion) completion(route ? route->distance : 0);
                });
        return;
    }
    getMapsWebReply<double>(directionsURL(origin, destination), DirectionsReply::routeDistance,
                            [completion = std::move(completion)](double meters) {
                                if (completion) completion(meters);
                            });
}
