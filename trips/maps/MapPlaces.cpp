#include "trips/maps/MapPlaces.h"

#include "store/PlaceData.h"

bool MapPlaces::isLocated(const std::shared_ptr<PlaceData>& place) { return coordinateOf(place).latitude != 0; }

CLLocationCoordinate2D MapPlaces::coordinateOf(const std::shared_ptr<PlaceData>& place) {
    if (!place) return {};
    return {place->latitude_ ? place->latitude_->doubleValue() : 0,
            place->longitude_ ? place->longitude_->doubleValue() : 0};
}
