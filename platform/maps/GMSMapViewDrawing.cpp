/*
 * Converts between coordinates and view points, and draws the map with that conversion. Both
 * directions measure from the camera target, which lies at the middle of the bounds, and scale
 * world points by 2 to the power of the zoom. Drawing goes from the bottom up: ground, polylines
 * through a callback within the ground's drawing, pins, then the location dot.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/CGContext.h"
#include "platform/location/CLLocation.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/MapGround.h"
#include "platform/maps/MapPin.h"
#include "platform/maps/WebMercator.h"

namespace {

constexpr CGFloat kDotRadius = 7;

// The tests run in order, so a name holding both "green" and "blue" gives green; a name with
// neither, even an empty one, gets the standard colour.
std::shared_ptr<UIColor> pinColor(const std::string& iconName) {
    if (iconName.find("green") != std::string::npos) return UIColor::colorWithRed(0.20, 0.66, 0.33, 1);
    if (iconName.find("blue") != std::string::npos) return UIColor::colorWithRed(0.20, 0.45, 0.90, 1);
    return MapPin::standardColor();
}

}  // namespace

CGPoint GMSMapView::pointForCoordinate(CLLocationCoordinate2D coordinate) const {
    // At zoom 3 the scale is 8, so a place 10 world units east of the target lies 80 points right
    // of the view's middle.
    const double scale = std::pow(2.0, camera_.zoom);
    const CGPoint point = WebMercator::worldPoint(coordinate);
    const CGPoint centre = WebMercator::worldPoint(camera_.target);
    const CGRect area = bounds();
    return {area.origin.x + area.size.width / 2 + (point.x - centre.x) * scale,
            area.origin.y + area.size.height / 2 + (point.y - centre.y) * scale};
}

CLLocationCoordinate2D GMSMapView::coordinateForPoint(CGPoint point) const {
    const double scale = std::pow(2.0, camera_.zoom);
    const CGPoint centre = WebMercator::worldPoint(camera_.target);
    const CGRect area = bounds();
    // The inverse of pointForCoordinate: at zoom 3, a point 80 right of the middle is 80 / 8 = 10
    // world units east of the target.
    auto coordinate = WebMercator::coordinateAt({centre.x + (point.x - area.origin.x - area.size.width / 2) / scale,
                                                 centre.y + (point.y - area.origin.y - area.size.height / 2) / scale});
    // Round the world sideways.
    coordinate.longitude = std::fmod(std::fmod(coordinate.longitude, 360) + 540, 360) - 180;
    // The longitude is now at least -180 and below 180: 190 becomes 730, then 10, then -170.
    // Adding 540 keeps the outer remainder from being negative.
    return coordinate;
}

void GMSMapView::drawPolylines(CGContext& context) const {
    for (const auto& polyline : polylines()) {
        // A line needs two points, and front() below needs at least one.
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
        // The path is stroked with the joins and caps in force at that moment, so they are set
        // before strokePath.
        cairo_set_line_join(context.cairo(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(context.cairo(), CAIRO_LINE_CAP_ROUND);
        context.strokePath();
    }
}

void GMSMapView::drawRect(CGContext& context) {
    const CGRect area = bounds();
    context.saveGState();
    context.clipToRect(area);
    // The route lies on the ground, under the names of the roads it runs along.
    MapGround::draw(*this, context, [&] {
        // What lies on the ground keeps out from under the views over the map.
        context.saveGState();
        context.clipToRect(UIEdgeInsetsInsetRect(area, padding_));
        drawPolylines(context);
        context.restoreGState();
    });
    // Clips only ever shrink, so this one must follow the ground, which also fills the padded
    // edges. It holds for the pins and the dot until the state is restored.
    context.clipToRect(UIEdgeInsetsInsetRect(area, padding_));
    for (const auto& marker : markers())
        MapPin::draw(context, pointForCoordinate(marker->position), pinColor(marker->iconName));

    if (auto location = myLocation()) {
        const CGPoint dot = pointForCoordinate(location->coordinate());
        const CGRect ring = CGRectMake(dot.x - kDotRadius, dot.y - kDotRadius, 2 * kDotRadius, 2 * kDotRadius);
        context.setFillColor(UIColor::whiteColor());
        context.fillRoundedRect(ring, kDotRadius);
        context.setFillColor(UIColor::colorWithRed(0.20, 0.45, 0.90, 1));
        // The blue is inset by 2 points on each side, 10 points across against 14, so the white
        // shows around it as a rim.
        context.fillRoundedRect(CGRectInset(ring, 2, 2), kDotRadius);
    }
    context.restoreGState();
}
