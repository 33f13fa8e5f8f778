#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/maps/GMSCameraPosition.h"
#include "platform/maps/GMSCameraUpdate.h"
#include "platform/maps/GMSMarker.h"
#include "platform/maps/MapPin.h"
#include "platform/maps/GMSPolyline.h"
#include "platform/ui/UIView.h"

class CLLocation;
class GMSMapView;
class UIGestureRecognizerDelegate;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;

// The gesture and control settings of a map view.
struct GMSUISettings {
    bool myLocationButton = false;
    bool consumesGesturesInView = true;
    bool scrollGestures = true;
    bool zoomGestures = true;
    bool tiltGestures = true;
    bool rotateGestures = true;
};

// An observation of a map's "myLocation" value. Removing it ends it; removing
// it again, or removing one that was never added to a map, does nothing. It
// also ends when the token goes.
class GMSMyLocationObservation {
public:
    using Observer = std::function<void(const std::shared_ptr<CLLocation>& newLocation,
                                        const std::shared_ptr<CLLocation>& oldLocation)>;
    GMSMyLocationObservation() = default;
    ~GMSMyLocationObservation() { remove(); }
    GMSMyLocationObservation(const GMSMyLocationObservation&) = delete;
    GMSMyLocationObservation& operator=(const GMSMyLocationObservation&) = delete;

    bool isActive() const { return !map_.expired() && observer_ != nullptr; }
    void remove();

private:
    friend class GMSMapView;
    std::weak_ptr<GMSMapView> map_;
    Observer observer_;
};

// The map view, headless: its camera and what is drawn on it are kept as data
// for the screens and the tests to read. Camera moves, animated or not, take
// their final position at once.
class GMSMapView : public UIView {
public:
    // A marker's pin: a round head above the point its tip stands on.
    static constexpr CGFloat kPinRadius = MapPin::kRadius;
    static constexpr CGFloat kPinHeight = MapPin::kHeight;

    GMSMapView(CGRect frame, GMSCameraPosition camera) : UIView(frame), camera_(camera) {}

    static std::shared_ptr<GMSMapView> mapWithFrame(CGRect frame, GMSCameraPosition camera) {
        return std::make_shared<GMSMapView>(frame, camera);
    }

    const GMSCameraPosition& camera() const { return camera_; }
    void setCamera(const GMSCameraPosition& camera) { camera_ = camera; }
    void moveCamera(const GMSCameraUpdate& update) { camera_ = update.cameraForMap(bounds().size, camera_, padding_); }
    void animateWithCameraUpdate(const GMSCameraUpdate& update) { moveCamera(update); }
    void animateToCameraPosition(const GMSCameraPosition& camera) { camera_ = camera; }

    // The edges of the map that other views lie over (a translucent bar):
    // cameras fitted to a box keep it out from under them, and the lines,
    // pins and my-location dot are not drawn there; the ground is.
    UIEdgeInsets padding() const { return padding_; }
    void setPadding(UIEdgeInsets padding) {
        padding_ = padding;
        setNeedsDisplay();
    }

    bool isMyLocationEnabled() const { return myLocationEnabled_; }
    void setMyLocationEnabled(bool enabled) { myLocationEnabled_ = enabled; }
    GMSUISettings& settings() { return settings_; }
    const GMSUISettings& settings() const { return settings_; }

    // The device's position as the map shows it: known only while the
    // my-location dot is on and a position has come.
    std::shared_ptr<CLLocation> myLocation() const { return myLocationEnabled_ ? myLocation_ : nullptr; }
    // Observers of "myLocation", told of every new position with the old one.
    std::shared_ptr<GMSMyLocationObservation> addMyLocationObserver(GMSMyLocationObservation::Observer observer);
    std::size_t myLocationObserverCount() const;
    // The device reports a position to the map (the location source, or a
    // test); it shows, and observers hear of it, only while the dot is on.
    void reportMyLocation(const std::shared_ptr<CLLocation>& location);

    // Takes every marker and polyline off the map.
    void clear();
    // What is on the map, in the order it was put there.
    std::vector<std::shared_ptr<GMSMarker>> markers() const;
    std::vector<std::shared_ptr<GMSPolyline>> polylines() const;

    // The ground (MapGround: tiles, or the offline map), the polylines as
    // lines under the ground's names, the markers as pins (green or red as their icon's name says) and
    // the my-location dot, projected from the camera (Web Mercator).
    void drawRect(CGContext& context) override;
    // Where a coordinate lies in the view's bounds under the current camera.
    CGPoint pointForCoordinate(CLLocationCoordinate2D coordinate) const;
    // The coordinate at a point of the view's bounds under the current camera.
    CLLocationCoordinate2D coordinateForPoint(CGPoint point) const;

    // The user moves the map: a drag pans it (while scroll gestures are on;
    // where the map does not consume gestures, a scrolling view around it
    // keeps the drag), a pinch zooms it about its centre (while zoom gestures
    // are on).
    void didMoveToSuperview() override;

private:
    friend class GMSOverlay;
    friend class GMSMyLocationObservation;
    void attach(const std::shared_ptr<GMSOverlay>& overlay);
    void detach(const GMSOverlay* overlay);
    void panned(const UIPanGestureRecognizer& pan);
    void pinched(const UIPinchGestureRecognizer& pinch);
    void drawPolylines(CGContext& context) const;

    GMSCameraPosition camera_;
    UIEdgeInsets padding_ = UIEdgeInsetsZero;
    bool myLocationEnabled_ = false;
    GMSUISettings settings_;
    std::shared_ptr<CLLocation> myLocation_;
    std::vector<std::weak_ptr<GMSMyLocationObservation>> observations_;
    std::vector<std::shared_ptr<GMSOverlay>> overlays_;
    std::shared_ptr<UIGestureRecognizerDelegate> gestureRules_;
    GMSCameraPosition gestureStart_;
};
