#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/location/CLLocation.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/GMSPath.h"
#include "store/LocationRecords.h"
#include "store/PlaceData.h"

struct UserProfileData;
class MKDirections;

// Maps, routes and addresses for every screen and service: draws a trip on a
// map, turns coordinates into names and addresses, fills the profile's last
// position, and measures road distances. It keeps no state; make a fresh one
// for each use. Every completion runs on the main run loop.
class MapController {
public:
    using PathCompletion = std::function<void(std::shared_ptr<GMSPath> path)>;
    using AddressCompletion =
        std::function<void(std::string name, std::string address, std::shared_ptr<NSError> error)>;
    using MinimalAddressCompletion = std::function<void(std::string address, std::shared_ptr<NSError> error)>;
    using LocationCompletion = std::function<void(std::shared_ptr<CLLocation> location, std::shared_ptr<NSError> error)>;
    using RoadDistanceCompletion = std::function<void(bool success, long errorCode, double meters)>;

    // Clears the map and draws the trip: a green origin marker, a red
    // destination marker, the camera fitted to both and to the route, and the
    // route line from the recorded points, or, without points, from the
    // configured road routing. A place without a coordinate takes one from the
    // route (the given place objects are changed).
    void drawMarkerWithPolyLine(const std::shared_ptr<GMSMapView>& mapView, const std::shared_ptr<PlaceData>& origin,
                                const std::shared_ptr<PlaceData>& destination,
                                const std::shared_ptr<TripRouteData>& route);
    // A marker at the place, titled with its name, its address as snippet, put on the map.
    std::shared_ptr<GMSMarker> setGMSMarker(const std::shared_ptr<PlaceData>& place,
                                            const std::shared_ptr<GMSMapView>& mapView, const std::string& image);

    // The driving route, decoded: from the directions web service when that
    // is the configured routing (routesComeFromDirectionsWebService), else
    // from the platform's directions service; nullptr when there is none, or
    // the reply is missing, failed, malformed or cut short.
    void fetchPolylineWithOrigin(const std::shared_ptr<CLLocation>& origin,
                                 const std::shared_ptr<CLLocation>& destination, PathCompletion completion);
    // The directions web service's request by car between the two, with the
    // web-service key or without it.
    static std::string directionsURL(const std::shared_ptr<CLLocation>& origin,
                                     const std::shared_ptr<CLLocation>& destination, bool withKey = true);
    // The same route's length in metres; 0 when there is none.
    void getGoogleDistanceFromOrigin(const std::shared_ptr<CLLocation>& origin,
                                     const std::shared_ptr<CLLocation>& destination,
                                     std::function<void(double meters)> completion);

    // A place name and a one-line address for the coordinate; on failure, a log
    // line and empty texts with the error. Completes exactly once.
    void reverseAddress(CLLocationCoordinate2D coordinate, AddressCompletion completion);
    // The one-line address only, without the log line.
    void reverseAddressMinimal(CLLocationCoordinate2D coordinate, MinimalAddressCompletion completion);

    // Writes the device's last known position and its address into the
    // profile, then completion(true); with no known position, completion(true)
    // at once and the profile keeps its values.
    void setLatLongAddress(const std::shared_ptr<UserProfileData>& profile, std::function<void(bool)> completion);

    // The first place found for the text; nullptr with the error when none.
    void getCoordinatesFromAddressString(const std::string& address, LocationCompletion completion);

    // The road distance by car from the platform's directions service: (true,
    // 0, metres of the first route), or (false, the service's error code, 0).
    void getDistanceFromOrigin(const std::shared_ptr<CLLocation>& origin,
                               const std::shared_ptr<CLLocation>& destination, RoadDistanceCompletion completion);

private:
    // A request of the platform's directions service by car between the two.
    static std::shared_ptr<MKDirections> drivingDirections(const std::shared_ptr<CLLocation>& origin,
                                                           const std::shared_ptr<CLLocation>& destination);
};
