#include "platform/maps/GMSCameraUpdate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/maps/GMSMapView.h"

namespace {

constexpr double kTileSize = 256;
constexpr double kMaxMercatorLatitude = 85.05112878;

// Web Mercator, the world as the unit square with (0, 0) at the north-west corner.
double projectX(double longitude) { return (longitude + 180.0) / 360.0; }
double projectY(double latitude) {
    double phi = std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude) * std::numbers::pi / 180.0;
    return 0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi);
}
double unprojectX(double x) { return x * 360.0 - 180.0; }
double unprojectY(double y) {
    return std::atan(std::sinh((0.5 - y) * 2 * std::numbers::pi)) * 180.0 / std::numbers::pi;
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
    camera.target = {unprojectY((north + south) / 2 - shift), unprojectX((west + east) / 2)};
    return camera;
}
