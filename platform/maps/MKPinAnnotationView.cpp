/*
 * Builds a pin view whose image and size both come from MapPin.
 */
#include "platform/maps/MKPinAnnotationView.h"

#include "platform/maps/MapPin.h"

MKPinAnnotationView::MKPinAnnotationView(std::shared_ptr<MKPointAnnotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)),
      reuseIdentifier_(std::move(reuseIdentifier)),
      image_(MapPin::image(MapPin::standardColor())) {}

CGRect MKPinAnnotationView::bounds() const {
    const CGSize size = MapPin::imageSize();
    return CGRectMake(0, 0, size.width, size.height);
}

// Moving up by half the height puts the image's bottom edge on the point: a height of 40 gives (0,
// -20).
CGPoint MKPinAnnotationView::centerOffset() const { return CGPointMake(0, -MapPin::imageSize().height / 2); }
