/*
 * Tries two sources in turn, the other place and then the map's camera target, and returns the
 * first usable one.
 */
#include "trips/places/SearchRegion.h"

#include "platform/maps/GMSMapView.h"
#include "store/PlaceData.h"
#include "trips/maps/ZVMapSmallView.h"

std::optional<CLLocationCoordinate2D> searchRegionCenter(const std::shared_ptr<PlaceData>& otherPlace,
                                                         const std::shared_ptr<ZVMapSmallView>& map) {
    if (otherPlace && !otherPlace->isNull())
        return CLLocationCoordinate2D{otherPlace->latitude_->doubleValue(), otherPlace->longitude_->doubleValue()};
    // Also reached when the other place is null or isNull(), as when one end is still open.
    if (map && map->mapView()) {
        const CLLocationCoordinate2D middle = map->mapView()->camera().target;
        // A map that was never placed stands at 0, 0: no position.
        if (middle.latitude != 0 && middle.longitude != 0) return middle;
    }
    return std::nullopt;
}
