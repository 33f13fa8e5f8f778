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

GMSCameraPosition GMSCameraUpdate::cameraForMap(CGSize size, const GMSCameraPosition& current,
                                                UIEdgeInsets covered) const {
    if (kind_ == Kind::Set) return camera_;
    if (!bounds_.isValid()) return current;
    auto ne = bounds_.northEast();
    auto sw = bounds_.southWest();
    double west = projectX(sw.longitude), east = projectX(ne.longitude);
    double north = projectY(ne.latitude), south = projectY(sw.latitude);
    // Room for the markers' pins, which stand above their point: at least a
    // pin's height above the box and half its width at its sides. A view too
    // small for the padding keeps only that room; one too small for that
    // too forgets what covers it.
    const double pinSide = GMSMapView::kPinRadius + 1, pinTop = GMSMapView::kPinHeight + 1;
    struct Margins {
        double left, top, right, bottom;
    };
    const Margins padded{std::max<double>(padding_, pinSide), std::max<double>(padding_, pinTop),
                         std::max<double>(padding_, pinSide), padding_};
    const Margins least{pinSide, pinTop, pinSide, 1};
    auto under = [&covered](Margins m) {
        return Margins{m.left + covered.left, m.top + covered.top, m.right + covered.right, m.bottom + covered.bottom};
    };
    auto fits = [&size](const Margins& m) {
        return size.width - m.left - m.right > 0 && size.height - m.top - m.bottom > 0;
    };
    Margins m = under(padded);
    if (!fits(m)) m = under(least);
    if (!fits(m)) m = least;
    const double width = size.width - m.left - m.right;
    const double height = size.height - m.top - m.bottom;
    GMSCameraPosition camera = current;
    if (width > 0 && height > 0) {
        const double zoom = std::min(zoomFor(width, east - west), zoomFor(height, south - north));
        camera.zoom = float(std::clamp(zoom, double(kGMSMinZoomLevel), double(kGMSMaxZoomLevel)));
    }
    // The box's middle lies in the middle of the room left, which is off the
    // view's middle where more is kept on one side.
    const double scale = kTileSize * std::pow(2.0, camera.zoom);
    camera.target = unproject((west + east) / 2 - (m.left - m.right) / 2 / scale,
                              (north + south) / 2 - (m.top - m.bottom) / 2 / scale);
    return camera;
}
