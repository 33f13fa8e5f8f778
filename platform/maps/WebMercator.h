#pragma once
#include "platform/location/CLLocation.h"
#include "platform/ui/UIGeometry.h"

// Web Mercator, as map tiles use it: at zoom 0 the world is a square of
// kWorldSize points with (0, 0) at its north-west corner; each zoom step
// doubles it.
namespace WebMercator {
constexpr double kWorldSize = 256;
// Where the square ends north and south.
constexpr double kMaxLatitude = 85.05112878;

// Latitudes beyond the square's are put on its edge.
CGPoint worldPoint(CLLocationCoordinate2D coordinate);
// The inverse; points above or below the square give its edge's latitude.
// Longitudes are not wrapped round the world.
CLLocationCoordinate2D coordinateAt(CGPoint world);
}  // namespace WebMercator
