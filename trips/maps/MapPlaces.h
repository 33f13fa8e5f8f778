#pragma once
#include <memory>

#include "platform/location/CLLocation.h"

struct PlaceData;

// A place's coordinate as the maps read it; a latitude of exactly 0 (or none)
// means the place has no coordinate.
namespace MapPlaces {
bool isLocated(const std::shared_ptr<PlaceData>& place);
CLLocationCoordinate2D coordinateOf(const std::shared_ptr<PlaceData>& place);
}  // namespace MapPlaces
