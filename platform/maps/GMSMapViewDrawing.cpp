#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/CGContext.h"
#include "platform/location/CLLocation.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/MapGround.h"
#include "platform/maps/MapPin.h"

namespace {

constexpr double kTileSize = 256;
constexpr CGFloat kDotRadius = 7;

// The world's point at zoom 0 (256 x 256), Web Mercator.
CGPoint worldPoint(CLLocationCoordinate2D coordinate) {
    const double latitude = std::clamp(coordinate.latitude, -85.05112878, 85.05112878) * std::numbers::pi / 180;
    const double x = (coordinate.longitude + 180) / 360 * kTileSize;
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2 * kTileSize;
    return {x, y};
}

std::shared_ptr<UIColor> pinColor(const std::string& iconName) {
    if (iconName.find("green") != std::string::npos) return UIColor::colorWithRed(0.20, 0.66, 0.33, 1);
    if (iconName.find("blue") != std::string::npos) return UIColor::colorWithRed(0.20, 0.45, 0.90, 1);
    return MapPin::standardColor();
}

}  // namespace

CGPoint GMSMapView::pointForCoordinate(CLLocationCoordinate2D coordinate) const {
    const double scale = std::pow(2.0, camera_.zoom);
    const CGPoint point = worldPoint(coordinate);
    const CGPoint centre = worldPoint(camera_.target);
    const CGRect area = bounds();
    return {area.origin.x + area.size.width / 2 + (point.x - centre.x) * scale,
            area.origin.y + area.size.height / 2 + (point.y - centre.y) * scale};
}

CLLocationCoordinate2D GMSMapView::coordinateForPoint(CGPoint point) const {
    const double scale = std::pow(2.0, camera_.zoom);
    const CGPoint centre = worldPoint(camera_.target);
    const CGRect area = bounds();
    const double x = centre.x + (point.x - area.origin.x - area.size.width / 2) / scale;
    const double y = centre.y + (point.y - area.origin.y - area.size.height / 2) / scale;
    // Round the world sideways; north and south end at the projection's edge.
    const double longitude = std::fmod(std::fmod(x / kTileSize * 360 - 180, 360) + 540, 360) - 180;
    const double mercator = std::numbers::pi * (1 - 2 * std::clamp(y / kTileSize, 0.0, 1.0));
    return {std::atan(std::sinh(mercator)) * 180 / std::numbers::pi, longitude};
}

void GMSMapView::drawRect(CGContext& context) {
    const CGRect area = bounds();
    context.saveGState();
    context.clipToRect(area);
    MapGround::draw(*this, context);

    for (const auto& polyline : polylines()) {
        if (!polyline->path || polyline->path->count() < 2) continue;
        context.setStrokeColor(polyline->strokeColor);
        context.setLineWidth(std::max(1.0, polyline->strokeWidth));
        context.beginPath();
        const auto& coordinates = polyline->path->coordinates();
        const CGPoint first = pointForCoordinate(coordinates.front());
        context.moveToPoint(first.x, first.y);
        for (std::size_t i = 1; i < coordinates.size(); ++i) {
            const CGPoint next = pointForCoordinate(coordinates[i]);
            context.addLineToPoint(next.x, next.y);
        }
        cairo_set_line_join(context.cairo(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(context.cairo(), CAIRO_LINE_CAP_ROUND);
        context.strokePath();
    }
    for (const auto& marker : markers())
        MapPin::draw(context, pointForCoordinate(marker->position), pinColor(marker->iconName));

    if (auto location = myLocation()) {
        const CGPoint dot = pointForCoordinate(location->coordinate());
        const CGRect ring = CGRectMake(dot.x - kDotRadius, dot.y - kDotRadius, 2 * kDotRadius, 2 * kDotRadius);
        context.setFillColor(UIColor::whiteColor());
        context.fillRoundedRect(ring, kDotRadius);
        context.setFillColor(UIColor::colorWithRed(0.20, 0.45, 0.90, 1));
        context.fillRoundedRect(CGRectInset(ring, 2, 2), kDotRadius);
    }
    context.restoreGState();
}
