/*
 * Makes still pictures of a map with a pin for either end of a trip. Both getters go through
 * imageOf, which sets up one shared map view and has requestSnapshotDataForMapView take its
 * region, size and pins, draw them off-screen and encode a PNG. The completion turns the bytes
 * into an image, and deliver stores it and tells the delegate which end it shows. The object must
 * be owned by a shared_ptr, since the completion reaches it through a weak one.
 */
#include "trips/maps/TripDetailsMap.h"

#include "platform/foundation/SystemLog.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/maps/MKMapSnapshotter.h"
#include "platform/maps/MKPinAnnotationView.h"
#include "platform/ui/UIScreen.h"

void TripDetailsMap::getOriginImageFromCoordinates(CLLocationCoordinate2D coordinate, CGRect frame) {
    imageOf(Place::Origin, coordinate, frame);
}

void TripDetailsMap::getDestinationImageFromCoordinates(CLLocationCoordinate2D coordinate, CGRect frame) {
    imageOf(Place::Destination, coordinate, frame);
}

void TripDetailsMap::imageOf(Place place, CLLocationCoordinate2D coordinate, CGRect frame) {
    // Made on the first request and reused for both ends, so each request has to set the frame,
    // pin and region anew.
    if (!mapView_) mapView_ = std::make_shared<MKMapView>(frame);
    mapView_->setFrame(frame);
    mapView_->setDelegate(weak_from_this());
    mapView_->setShowsUserLocation(true);
    // One place a picture: the pin of an earlier request would mark the wrong place.
    mapView_->removeAnnotations(mapView_->annotations());
    auto pin = std::make_shared<MKPointAnnotation>();
    pin->coordinate = coordinate;
    mapView_->addAnnotation(pin);
    // Not animated, because the snapshot request just below reads the region back at once.
    mapView_->setRegion(MKCoordinateRegionMake(coordinate, MKCoordinateSpanMake(kSpanDegrees, kSpanDegrees)), false);
    std::weak_ptr<TripDetailsMap> weak = weak_from_this();
    requestSnapshotDataForMapView(mapView_, [weak, place](std::optional<Bytes> png, std::shared_ptr<NSError> error) {
        auto self = weak.lock();
        if (!self) return;
        // A failure is logged and still answered: the delegate gets a null image rather than no
        // call.
        if (error) SystemLog::write("Map snapshot failed: " + error->localizedDescription());
        self->deliver(place, png ? UIImage::imageWithData(*png) : nullptr);
    });
}

void TripDetailsMap::deliver(Place place, std::shared_ptr<UIImage> image) {
    // Holds the latest answer for either end, even when the delegate is gone; a failure replaces
    // an earlier picture with null.
    mapImg_ = image;
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (place == Place::Origin) delegate->didRequestOriginMap(image);
    else delegate->didRequestDestinationMap(image);
}

void TripDetailsMap::requestSnapshotDataForMapView(const std::shared_ptr<MKMapView>& map,
                                                   SnapshotCompletion completion) {
    if (!map) {
        if (completion) completion(std::nullopt, NSError::errorWithDomain(MKErrorDomain, MKErrorUnknown, "No map view."));
        return;
    }
    MKMapSnapshotOptions options;
    options.region = map->region();
    options.scale = UIScreen::mainScreen().scale();
    options.size = map->frame().size;
    // The places as they are now: a later request may put others on the map.
    auto annotations = map->annotations();
    auto snapshotter = MKMapSnapshotter::create(options);
    snapshotter->startWithCompletionHandler(
        [annotations, completion = std::move(completion)](std::shared_ptr<MKMapSnapshot> snapshot,
                                                          std::shared_ptr<NSError> error) {
            if (!completion) return;
            // A missing snapshot counts as a failure even without an error, so a completion has to
            // test the data, not only the error.
            if (!snapshot || error) {
                completion(std::nullopt, error);
                return;
            }
            const auto& picture = snapshot->image();
            const CGSize size = picture->size();
            const CGRect area = CGRectMake(0, 0, size.width, size.height);
            auto pinned = UIGraphicsImageRenderer(size, picture->scale()).imageWithActions([&](CGContext& context) {
                context.drawImageInRect(*picture, area);
                for (const auto& annotation : annotations) {
                    CGPoint point = snapshot->pointForCoordinate(annotation->coordinate);
                    // Tests the place's own point, not the pin's outline: a place just off the
                    // picture gets no pin, even where part of one would show.
                    if (!CGRectContainsPoint(area, point)) continue;
                    MKPinAnnotationView pin(annotation, "");
                    const CGSize pinSize = pin.bounds().size;
                    // Goes from the place's point to the pin's top left corner. With a point at
                    // (100, 80), a 20 x 40 pin and an offset of (0, -20), the corner is (90, 40),
                    // so the middle of the pin's lower edge touches the place.
                    point.x += pin.centerOffset().x - pinSize.width / 2;
                    point.y += pin.centerOffset().y - pinSize.height / 2;
                    context.drawImageInRect(*pin.image(), CGRectMake(point.x, point.y, pinSize.width, pinSize.height));
                }
            });
            auto png = UIImagePNGRepresentation(pinned);
            if (!png) {
                completion(std::nullopt, NSError::errorWithDomain(MKErrorDomain, MKErrorUnknown,
                                                                  "The map snapshot could not be encoded."));
                return;
            }
            completion(std::move(png), nullptr);
        });
}
