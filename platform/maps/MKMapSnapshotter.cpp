/*
 * Draws a map region into an image, repeating the drawing until the ground is complete or time
 * runs out. Starting checks the options, picks a zoom and builds an off-screen map view; attempt()
 * then draws it and either finishes or schedules itself again. Both success and failure end in
 * finish(), which clears the loading flag and calls the completion.
 */
#include "platform/maps/MKMapSnapshotter.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/MapGround.h"

namespace {

// Comparisons with NaN are false, so a NaN size or scale is refused as well.
bool drawable(const MKMapSnapshotOptions& options) {
    const auto& region = options.region;
    return options.size.width > 0 && options.size.height > 0 && options.scale > 0 &&
           std::isfinite(region.center.latitude) && std::isfinite(region.center.longitude) &&
           std::abs(region.center.latitude) <= 90 && std::abs(region.center.longitude) <= 180 &&
           region.span.latitudeDelta > 0 && region.span.longitudeDelta > 0 &&
           std::isfinite(region.span.latitudeDelta) && std::isfinite(region.span.longitudeDelta);
}

}  // namespace

MKMapSnapshot::MKMapSnapshot(std::shared_ptr<UIImage> image, std::shared_ptr<GMSMapView> projection)
    : image_(std::move(image)), projection_(std::move(projection)) {}

CGPoint MKMapSnapshot::pointForCoordinate(CLLocationCoordinate2D coordinate) const {
    return projection_->pointForCoordinate(coordinate);
}

std::shared_ptr<MKMapSnapshotter> MKMapSnapshotter::create(MKMapSnapshotOptions options) {
    return std::make_shared<MKMapSnapshotter>(options);
}

double MKMapSnapshotter::zoomForRegion(const MKCoordinateRegion& region, CGSize size) {
    // The region's extent in points of the map at zoom 0, measured by the map views' own projection.
    GMSMapView world(CGRectMake(0, 0, size.width, size.height), GMSCameraPosition::cameraWithTarget(region.center, 0));
    const auto& c = region.center;
    const auto& span = region.span;
    const double across = std::abs(world.pointForCoordinate({c.latitude, c.longitude + span.longitudeDelta / 2}).x -
                                   world.pointForCoordinate({c.latitude, c.longitude - span.longitudeDelta / 2}).x);
    // Latitude is measured at both edges because Mercator stretches towards the poles, so the
    // height depends on where the region lies and not just on its span.
    const double down = std::abs(world.pointForCoordinate({c.latitude - span.latitudeDelta / 2, c.longitude}).y -
                                 world.pointForCoordinate({c.latitude + span.latitudeDelta / 2, c.longitude}).y);
    // Each zoom level doubles the map's size, so log2 of view over extent is the zoom that fills
    // that axis. The smaller result wins, so both axes fit: in a 400 by 400 view, an extent of 100
    // across and 50 down gives 2 and 3, so the zoom is 2. An axis with no extent sets no limit,
    // which also avoids dividing by zero.
    double zoom = kGMSMaxZoomLevel;
    if (across > 0) zoom = std::min(zoom, std::log2(size.width / across));
    if (down > 0) zoom = std::min(zoom, std::log2(size.height / down));
    return std::clamp(zoom, 0.0, static_cast<double>(kGMSMaxZoomLevel));
}

void MKMapSnapshotter::startWithCompletionHandler(Completion completion) {
    completion_ = std::move(completion);
    loading_ = true;
    // A running snapshot keeps itself alive until it completes, as the platform's does.
    auto self = shared_from_this();
    if (!drawable(options_)) {
        dispatch_async_main([self] {
                self->finish(nullptr, NSError::errorWithDomain(MKErrorDomain, MKErrorUnknown,
                                                              "The map snapshot has no area to draw."));
        });
        return;
    }
    const auto zoom = static_cast<float>(zoomForRegion(options_.region, options_.size));
    // The same view is drawn and later handed to the snapshot as its projection, so
    // pointForCoordinate() matches the picture.
    map_ = GMSMapView::mapWithFrame(CGRectMake(0, 0, options_.size.width, options_.size.height),
                                    GMSCameraPosition::cameraWithTarget(options_.region.center, zoom));
    // Fixed once and passed through every retry, so retries cannot extend the wait.
    const double deadline = Clock::current().now() + kLongestWait;
    dispatch_async_main([self, deadline] { self->attempt(deadline); });
}

void MKMapSnapshotter::attempt(double deadline) {
    if (!loading_) return;
    bool complete = false;
    auto image = UIGraphicsImageRenderer(options_.size, options_.scale).imageWithActions([&](CGContext& context) {
        complete = MapGround::draw(*map_, context);
    });
    // Tested before completeness, because trying again would not help and a snapshot must not be
    // built around a null image.
    if (!image) {
        finish(nullptr, NSError::errorWithDomain(MKErrorDomain, MKErrorUnknown, "The map snapshot is too large."));
        return;
    }
    // At the deadline an incomplete picture is still delivered as a success, without an error.
    if (complete || Clock::current().now() >= deadline) {
        finish(std::make_shared<MKMapSnapshot>(image, map_), nullptr);
        return;
    }
    // Tiles or towns are still coming: look again shortly.
    dispatch_after_main(kRetrySeconds, [self = shared_from_this(), deadline] { self->attempt(deadline); });
}

void MKMapSnapshotter::finish(std::shared_ptr<MKMapSnapshot> snapshot, std::shared_ptr<NSError> error) {
    if (!loading_) return;
    loading_ = false;
    // The completion is moved out and the state reset before the call, so the callback can start
    // this object again without its new completion being wiped afterwards.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(std::move(snapshot), std::move(error));
}
