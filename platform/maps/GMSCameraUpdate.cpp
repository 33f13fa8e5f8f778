#include "platform/maps/GMSCameraUpdate.h"

#include <algorithm>
#include <cmath>

#include "platform/maps/GMSMapView.h"
#include "platform/maps/WebMercator.h"

namespace {

constexpr double kTileSize = WebMercator::kWorldSize;

// Web Mercator, the world as the unit square with (0, 0) at the north-west corner.
double projectX(double longitude) { return WebMercator::worldPoint({0, longitude}).x / kTileSize; }
double projectY(double latitude) { return WebMercator::worldPoint({latitude, 0}).y / kTileSize; }
CLLocationCoordinate2D unproject(double x, double y) {
    return WebMercator::coordinateAt({x * kTileSize, y * kTileSize});
}

// The zoom at which `span` of the unit square fills `points`.
double zoomFor(double points, double span) {
    if (span <= 0) return kGMSMaxZoomLevel;
    return std::log2(points / (kTileSize * span));
}

}  // namespace

GMSCameraUpdate GMSCameraUpdate::fitBounds(const GMSCoordinateBounds& bounds, CGFloat padding) {
    GMSCameraUpdate update;
    update.kind_ = Kind::Fit;
    update.bounds_ = bounds;
    update.padding_ = padding;
    return update;
}

GMSCameraUpdate GMSCameraUpdate::setCamera(const GMSCameraPosition& camera) {
    GMSCameraUpdate update;
    update.camera_ = camera;
    return update;
}

GMSCameraUpdate GMSCameraUpdate::setTarget(CLLocationCoordinate2D target, float zoom) {
    return setCamera(GMSCameraPosition::cameraWithTarget(target, zoom));
}

GMSCameraPosition GMSCameraUpdate::cameraForMap(CGSize size, const GMSCameraPosition& current) const {
    if (kind_ == Kind::Set) return camera_;
    if (!bounds_.isValid()) return current;
    auto ne = bounds_.northEast();
    auto sw = bounds_.southWest();
    double west = projectX(sw.longitude), east = projectX(ne.longitude);
    double north = projectY(ne.latitude), south = projectY(sw.latitude);
    // Room for the markers' pins, which stand above their point: at least a
    // pin's height above the box and half its width at its sides. A view too
    // small for the padding keeps only that room.
    double side = std::max<double>(padding_, GMSMapView::kPinRadius + 1);
    double top = std::max<double>(padding_, GMSMapView::kPinHeight + 1);
    double bottom = padding_;
    if (size.width - 2 * side <= 0 || size.height - top - bottom <= 0) {
        side = GMSMapView::kPinRadius + 1;
        top = GMSMapView::kPinHeight + 1;
        bottom = 1;
    }
    const double width = size.width - 2 * side;
    const double height = size.height - top - bottom;
    GMSCameraPosition camera = current;
    if (width > 0 && height > 0) {
        const double zoom = std::min(zoomFor(width, east - west), zoomFor(height, south - north));
        camera.zoom = float(std::clamp(zoom, double(kGMSMinZoomLevel), double(kGMSMaxZoomLevel)));
    }
    // The box's middle lies in the middle of the room left, which is lower
    // than the view's when more is kept above.
    const double shift = (top - bottom) / 2 / (kTileSize * std::pow(2.0, camera.zoom));
    camera.target = unproject((west + east) / 2, (north + south) / 2 - shift);
    return camera;
}
