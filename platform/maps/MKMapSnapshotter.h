#pragma once
#include <functional>
#include <memory>

#include "platform/foundation/NSError.h"
#include "platform/maps/MKMapView.h"
#include "platform/ui/UIGeometry.h"

class GMSMapView;
class NSTimer;
class UIImage;

// What a snapshot shows: the region, the image's size in points and its scale.
struct MKMapSnapshotOptions {
    MKCoordinateRegion region{};
    CGSize size{};
    CGFloat scale = 1;
};

// A still picture of the map, with where a coordinate lies on it.
class MKMapSnapshot {
public:
    MKMapSnapshot(std::shared_ptr<UIImage> image, std::shared_ptr<GMSMapView> projection);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    // In points of the image.
    CGPoint pointForCoordinate(CLLocationCoordinate2D coordinate) const;

private:
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<GMSMapView> projection_;
};

inline const char* const MKErrorDomain = "MKErrorDomain";
inline constexpr long MKErrorUnknown = 1;

// Draws the map of a region off-screen with the map views' own renderer
// (MapGround: the tile server's tiles when one is configured, else the plain
// ground with its towns). It waits on the run loop for the tiles or towns it
// lacks, at most kLongestWait seconds, then completes with what it has, on
// the main run loop and never inside the start call. The tile source being
// main-thread only, the drawing happens there too.
class MKMapSnapshotter : public std::enable_shared_from_this<MKMapSnapshotter> {
public:
    using Completion = std::function<void(std::shared_ptr<MKMapSnapshot> snapshot, std::shared_ptr<NSError> error)>;
    static constexpr double kRetrySeconds = 0.25;
    static constexpr double kLongestWait = 10;

    static std::shared_ptr<MKMapSnapshotter> create(MKMapSnapshotOptions options);
    explicit MKMapSnapshotter(MKMapSnapshotOptions options) : options_(options) {}

    // A region or size that cannot be drawn completes with an MKErrorDomain error.
    void startWithCompletionHandler(Completion completion);

    // The zoom at which `region` fills a view of `size` (Web Mercator), the
    // whole region in view.
    static double zoomForRegion(const MKCoordinateRegion& region, CGSize size);

private:
    void attempt(double deadline);
    void finish(std::shared_ptr<MKMapSnapshot> snapshot, std::shared_ptr<NSError> error);

    MKMapSnapshotOptions options_;
    Completion completion_;
    std::shared_ptr<GMSMapView> map_;
    bool loading_ = false;
};
