#pragma once
#include <memory>
#include <vector>

#include "platform/location/CLLocation.h"
#include "platform/ui/UIView.h"

// A stretch of the map in degrees, north to south and west to east.
struct MKCoordinateSpan {
    CLLocationDegrees latitudeDelta = 0;
    CLLocationDegrees longitudeDelta = 0;
};
inline MKCoordinateSpan MKCoordinateSpanMake(CLLocationDegrees latitudeDelta, CLLocationDegrees longitudeDelta) {
    return {latitudeDelta, longitudeDelta};
}

// The part of the map a view shows: its centre and span.
struct MKCoordinateRegion {
    CLLocationCoordinate2D center;
    MKCoordinateSpan span;
};
inline MKCoordinateRegion MKCoordinateRegionMake(CLLocationCoordinate2D center, MKCoordinateSpan span) {
    return {center, span};
}

// A pin's place on the map.
class MKPointAnnotation {
public:
    CLLocationCoordinate2D coordinate;
};

class MKMapView;

// What a map view tells its owner; nothing here is required.
class MKMapViewDelegate {
public:
    virtual ~MKMapViewDelegate() = default;
};

// The platform's own map view, headless: the region it shows and its pins,
// kept for the snapshotter (MKMapSnapshotter) to draw. Setting a region,
// animated or not, takes it at once.
class MKMapView : public UIView {
public:
    using UIView::UIView;

    const MKCoordinateRegion& region() const { return region_; }
    void setRegion(const MKCoordinateRegion& region, bool animated);

    const std::vector<std::shared_ptr<MKPointAnnotation>>& annotations() const { return annotations_; }
    void addAnnotation(const std::shared_ptr<MKPointAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<MKPointAnnotation>>& annotations);

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows) { showsUserLocation_ = shows; }

    std::shared_ptr<MKMapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MKMapViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    MKCoordinateRegion region_{};
    std::vector<std::shared_ptr<MKPointAnnotation>> annotations_;
    bool showsUserLocation_ = false;
    std::weak_ptr<MKMapViewDelegate> delegate_;
};
