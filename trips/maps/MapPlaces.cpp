/*
 * Reads a place's stored latitude and longitude as one coordinate, with 0 for a null place or for
 * either number that is missing.
 */
#include "trips/maps/MapPlaces.h"

#include "store/PlaceData.h"
#include "store/Position.h"

bool MapPlaces::isLocated(const std::shared_ptr<PlaceData>& place) { return hasPosition(coordinateOf(place)); }

CLLocationCoordinate2D MapPlaces::coordinateOf(const std::shared_ptr<PlaceData>& place) {
    if (!place) return {};
    return {place->latitude_ ? place->latitude_->doubleValue() : 0,
            place->longitude_ ? place->longitude_->doubleValue() : 0};
}
