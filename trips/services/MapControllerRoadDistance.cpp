/*
 * Asks MapKit for a driving route between two locations and reports its length. The request is
 * built apart from the distance call, so other MapController methods can start from the same
 * directions object and read something else from its answer.
 */
#include "platform/foundation/SystemLog.h"
#include "platform/maps/MKDirections.h"
#include "trips/services/MapController.h"

namespace {

std::shared_ptr<MKMapItem> itemAt(const std::shared_ptr<CLLocation>& location) {
    // A null location becomes the default coordinate, so the request always has both ends and
    // nothing dereferences null.
    auto coordinate = location ? location->coordinate() : CLLocationCoordinate2D{};
    return MKMapItem::mapItemWithPlacemark(MKPlacemark::placemarkWithCoordinate(coordinate));
}

}  // namespace

std::shared_ptr<MKDirections> MapController::drivingDirections(const std::shared_ptr<CLLocation>& origin,
                                                              const std::shared_ptr<CLLocation>& destination) {
    auto request = std::make_shared<MKDirectionsRequest>();
    request->source = itemAt(origin);
    request->destination = itemAt(destination);
    request->transportType = MKDirectionsTransportTypeAutomobile;
    return std::make_shared<MKDirections>(request);
}

void MapController::getDistanceFromOrigin(const std::shared_ptr<CLLocation>& origin,
                                          const std::shared_ptr<CLLocation>& destination,
                                          RoadDistanceCompletion completion) {
    auto directions = drivingDirections(origin, destination);
    if (directions->isCalculating()) SystemLog::write(" Previous Request Calculating");
    directions->calculateDirectionsWithCompletionHandler(
        [completion = std::move(completion)](std::shared_ptr<MKDirectionsResponse> response,
                                             std::shared_ptr<NSError> error) {
            if (!completion) return;
            // Success needs a non-null first route as well as no error. A route of 12500 metres
            // gives (true, 0, 12500); an answer without routes or error gives (false, 0, 0), so
            // callers must test the flag, not the code.
            if (error || !response || response->routes.empty() || !response->routes.front())
                completion(false, error ? error->code() : 0, 0);
            else
                completion(true, 0, response->routes.front()->distance);
        });
}
