/*
 * Looks up the place at a coordinate and hands its text to the delegate.
 */
#include "trips/services/ZovGeoCoder.h"

#include "platform/maps/CLGeocoder.h"

void ZovGeoCoder::convertCoordinateToLocation(CLLocationCoordinate2D coordinate) {
    auto location = std::make_shared<CLLocation>(coordinate.latitude, coordinate.longitude);
    // The closure copies the delegate pointer, not this object, so the delegate lives until the
    // answer and a later change of delegate_ does not redirect it.
    CLGeocoder().reverseGeocodeLocation(location, [delegate = delegate_](auto placemarks, auto error) {
        if (error || placemarks.empty() || !placemarks.front() || !delegate) return;
        const auto& p = *placemarks.front();
        std::string text;
        // Name "Main Hall", area "Ohio" and country "USA" give "Main Hall,Ohio,USA".
        for (const auto* part : {&p.name, &p.subLocality, &p.administrativeArea})
            if (!part->empty()) text += *part + ",";
        text += p.country;
        delegate->didFindLocation(text);
    });
}
