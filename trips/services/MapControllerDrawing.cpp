/*
 * Draws a trip on a map: markers for its two ends, a camera that fits them and the route, and the
 * route line. Recorded points are put in time order first, because the ends, the camera and the
 * line all depend on them. Places without a position are filled from those points before the
 * markers are made, as the markers read their position from the places. The line comes from the
 * recorded points at once, or, when there are none, from a fetched route that is added later.
 */
#include <algorithm>
#include <vector>

#include "platform/location/GreatCircle.h"
#include "store/AppConstants.h"
#include "store/Position.h"
#include "trips/services/MapController.h"

namespace {

constexpr double kCameraPadding = 50;
constexpr double kRouteStrokeWidth = 3;
// Neighbouring route points closer than this are one spot on the map.
constexpr double kMinimumStepMeters = 10;

// A missing place or coordinate reads as 0, which located() then treats as having no position.
double latitudeOf(const std::shared_ptr<PlaceData>& place) {
    return place && place->latitude_ ? place->latitude_->doubleValue() : 0;
}
double longitudeOf(const std::shared_ptr<PlaceData>& place) {
    return place && place->longitude_ ? place->longitude_->doubleValue() : 0;
}
bool located(const std::shared_ptr<PlaceData>& place) { return hasPosition(latitudeOf(place), longitudeOf(place)); }

// Sets the decimal fields and the coordinate together so that they agree.
void placeAt(PlaceData& place, const ZVLocation& point) {
    place.latitude_ = Decimal::fromDouble(point.latitude_);
    place.longitude_ = Decimal::fromDouble(point.longitude_);
    place.coordinate_ = {point.latitude_, point.longitude_};
}

// The route's points, earliest first; a point without a date counts as earliest.
std::vector<std::shared_ptr<ZVLocation>> pointsInTimeOrder(const std::shared_ptr<TripRouteData>& route) {
    std::vector<std::shared_ptr<ZVLocation>> points;
    if (!route) return points;
    for (const auto& point : route->locations_)
        if (point) points.push_back(point);
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        // Undated points sort before dated ones, and two undated ones compare equal, so the stable
        // sort keeps them in recorded order. Both dates are known to be present when the next line
        // dereferences them.
        if (!a->date_ || !b->date_) return !a->date_ && b->date_;
        return *a->date_ < *b->date_;
    });
    return points;
}

}  // namespace

void MapController::drawMarkerWithPolyLine(const std::shared_ptr<GMSMapView>& mapView,
                                           const std::shared_ptr<PlaceData>& origin,
                                           const std::shared_ptr<PlaceData>& destination,
                                           const std::shared_ptr<TripRouteData>& route) {
    if (!mapView) return;
    mapView->clear();
    auto points = pointsInTimeOrder(route);

    // One point is enough to place the origin, but the destination needs two, or both ends would
    // land on the same spot.
    if (origin && !located(origin) && !points.empty()) placeAt(*origin, *points.front());
    if (destination && !located(destination) && points.size() >= 2) placeAt(*destination, *points.back());

    auto originMarker = setGMSMarker(origin, mapView, "green_marker.png");
    auto destinationMarker = setGMSMarker(destination, mapView, "red_marker.png");

    GMSCoordinateBounds bounds;
    // A marker for an unlocated place sits at a zero coordinate; counting it would stretch the
    // camera far away from the trip.
    for (const auto& marker : {originMarker, destinationMarker})
        if (hasPosition(marker->position)) bounds = bounds.includingCoordinate(marker->position);
    for (const auto& point : points) bounds = bounds.includingCoordinate({point->latitude_, point->longitude_});
    // Nothing located: the camera stays where it is, which keeps the map usable.
    if (bounds.isValid()) mapView->animateWithCameraUpdate(GMSCameraUpdate::fitBounds(bounds, kCameraPadding));

    // Two or more points give the recorded line, and none gives a fetched one if both places are
    // located. A single point draws no line and sends no request.
    if (points.size() >= 2) {
        auto path = GMSMutablePath::path();
        path->addLatitude(points.front()->latitude_, points.front()->longitude_);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const auto& from = *points[i];
            const auto& to = *points[i + 1];
            // Each step is measured between neighbouring recorded points. With points at 0, 25, 30
            // and 50 m along a straight road, the steps are 25, 5 and 20, so the path keeps 0, 25
            // and 50.
            double step = GreatCircle::distance({from.latitude_, from.longitude_}, {to.latitude_, to.longitude_});
            if (step > kMinimumStepMeters) path->addLatitude(to.latitude_, to.longitude_);
        }
        auto polyline = GMSPolyline::polylineWithPath(path);
        polyline->strokeColor = AppConstants::app_map_route_color();
        polyline->strokeWidth = kRouteStrokeWidth;
        polyline->setMap(mapView);
    } else if (points.empty() && located(origin) && located(destination)) {
        auto from = std::make_shared<CLLocation>(latitudeOf(origin), longitudeOf(origin));
        auto to = std::make_shared<CLLocation>(latitudeOf(destination), longitudeOf(destination));
        // The map may be gone, or drawn afresh, by the time the route arrives;
        // a map that is gone gets nothing.
        fetchPolylineWithOrigin(from, to, [weakMap = std::weak_ptr<GMSMapView>(mapView)](std::shared_ptr<GMSPath> path) {
            auto map = weakMap.lock();
            // Without a route the map keeps its markers and camera, just with no line.
            if (!map || !path) return;
            auto polyline = GMSPolyline::polylineWithPath(path);
            polyline->strokeColor = AppConstants::app_map_route_color();
            polyline->strokeWidth = kRouteStrokeWidth;
            polyline->setMap(map);
        });
    }
}

std::shared_ptr<GMSMarker> MapController::setGMSMarker(const std::shared_ptr<PlaceData>& place,
                                                       const std::shared_ptr<GMSMapView>& mapView,
                                                       const std::string& image) {
    // A null place still gets a marker, without title or snippet, because drawMarkerWithPolyLine
    // reads the position of both markers without a null check.
    auto marker = GMSMarker::markerWithPosition({latitudeOf(place), longitudeOf(place)});
    if (place) {
        marker->title = place->name_;
        marker->snippet = place->address_;
    }
    marker->iconName = image;
    marker->setMap(mapView);
    return marker;
}
