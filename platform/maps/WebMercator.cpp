/*
 * Converts between coordinates and points on the flat map square, each function undoing the other
 * within the latitude limits.
 */
#include "platform/maps/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace WebMercator {

CGPoint worldPoint(CLLocationCoordinate2D coordinate) {
    // Clamping keeps the tangent and 1/cos finite at the poles. Latitude 0, longitude 0 gives
    // (128, 128), the middle of the square.
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    return {(coordinate.longitude + 180) / 360 * kWorldSize,
            (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2 * kWorldSize};
}

CLLocationCoordinate2D coordinateAt(CGPoint world) {
    const double n = std::numbers::pi * (1 - 2 * std::clamp(world.y / kWorldSize, 0.0, 1.0));
    return {std::atan(std::sinh(n)) * 180 / std::numbers::pi, world.x / kWorldSize * 360 - 180};
}

}  // namespace WebMercator
