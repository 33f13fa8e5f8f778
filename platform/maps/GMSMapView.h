#pragma once
#include <memory>
#include <vector>

#include "platform/maps/GMSCameraPosition.h"
#include "platform/maps/GMSCameraUpdate.h"
#include "platform/maps/GMSMarker.h"
#include "platform/maps/GMSPolyline.h"
#include "platform/ui/UIView.h"

// The map view, headless: its camera and what is drawn on it are kept as data
// for the screens and the tests to read. Camera moves, animated or not, take
// their final position at once.
class GMSMapView : public UIView {
public:
    GMSMapView(CGRect frame, GMSCameraPosition camera) : UIView(frame), camera_(camera) {}

    static std::shared_ptr<GMSMapView> mapWithFrame(CGRect frame, GMSCameraPosition camera) {
        return std::make_shared<GMSMapView>(frame, camera);
    }

    const GMSCameraPosition& camera() const { return camera_; }
    void setCamera(const GMSCameraPosition& camera) { camera_ = camera; }
    void moveCamera(const GMSCameraUpdate& update) { camera_ = update.cameraForMap(bounds().size, camera_); }
    void animateWithCameraUpdate(const GMSCameraUpdate& update) { moveCamera(update); }
    void animateToCameraPosition(const GMSCameraPosition& camera) { camera_ = camera; }

    bool isMyLocationEnabled() const { return myLocationEnabled_; }
    void setMyLocationEnabled(bool enabled) { myLocationEnabled_ = enabled; }

    // Takes every marker and polyline off the map.
    void clear();
    // What is on the map, in the order it was put there.
    std::vector<std::shared_ptr<GMSMarker>> markers() const;
    std::vector<std::shared_ptr<GMSPolyline>> polylines() const;

private:
    friend class GMSOverlay;
    void attach(const std::shared_ptr<GMSOverlay>& overlay);
    void detach(const GMSOverlay* overlay);

    GMSCameraPosition camera_;
    bool myLocationEnabled_ = false;
    std::vector<std::shared_ptr<GMSOverlay>> overlays_;
};
