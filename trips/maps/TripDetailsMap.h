#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/location/CLLocation.h"
#include "platform/maps/MKMapView.h"
#include "platform/ui/UIGeometry.h"

class UIImage;

// Told when a still map of a trip's place is ready.
class TripDetailMapDelegate {
public:
    virtual ~TripDetailMapDelegate() = default;
    virtual void didRequestOriginMap(const std::shared_ptr<UIImage>& image) = 0;
    virtual void didRequestDestinationMap(const std::shared_ptr<UIImage>& image) = 0;
};

// Still maps of a trip's origin or destination: the street around the place,
// about 500 m across, with a pin on it, drawn off-screen by the map views'
// own renderer. Each request is answered once, on the main run loop.
class TripDetailsMap : public MKMapViewDelegate, public std::enable_shared_from_this<TripDetailsMap> {
public:
    using SnapshotCompletion = std::function<void(std::optional<Bytes> png, std::shared_ptr<NSError> error)>;
    static constexpr double kSpanDegrees = 0.005;

    void getOriginImageFromCoordinates(CLLocationCoordinate2D coordinate, CGRect frame);
    void getDestinationImageFromCoordinates(CLLocationCoordinate2D coordinate, CGRect frame);
    // The map view's region at its size and the main screen's scale, with the
    // standard pin on each of its places that falls on the picture, as PNG data.
    void requestSnapshotDataForMapView(const std::shared_ptr<MKMapView>& map, SnapshotCompletion completion);

    void setDelegate(std::weak_ptr<TripDetailMapDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<MKMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<UIImage>& mapImg() const { return mapImg_; }

private:
    enum class Place { Origin, Destination };
    void imageOf(Place place, CLLocationCoordinate2D coordinate, CGRect frame);
    void deliver(Place place, std::shared_ptr<UIImage> image);

    std::shared_ptr<MKMapView> mapView_;
    std::shared_ptr<UIImage> mapImg_;
    std::weak_ptr<TripDetailMapDelegate> delegate_;
};
