#pragma once
#include <functional>
#include <memory>

#include "platform/ui/UIView.h"
#include "trips/maps/MyLocationFollower.h"

class CLLocation;
class GMSMapView;
class GMSPolyline;
class MapController;
class UIButton;
class UILabel;
struct PlaceData;
struct TripRouteData;

// The full-window "Map Details" map: it grows out of the map that was tapped,
// draws the trip (or follows the user while no place is located) and shrinks
// back into that map when closed.
class FullMapView : public UIView {
    struct Token {};

public:
    // `frame`: the window's bounds; `rectFrame`: the tapped map in window coordinates.
    static std::shared_ptr<FullMapView> create(CGRect frame, CGRect rectFrame, std::shared_ptr<PlaceData> origin,
                                               std::shared_ptr<PlaceData> destination);
    FullMapView(Token, CGRect frame, CGRect rectFrame);

    void setTripRouteData(std::shared_ptr<TripRouteData> route) { trData_ = std::move(route); }
    void refreshMapView();
    void drawMarkerWithPolyLine();
    void closeButtonTapped();
    void removeObserver();
    void createMapView(const std::shared_ptr<PlaceData>& origin);
    void openInAnimation();
    // The driving route between the two as a thin route-coloured line: from the
    // directions web service (asked without the key) when that is the routing,
    // else from the configured routing. Nullptr when there is none; a failed
    // request is logged. Completes once, on the main run loop.
    void fetchPolylineWithOrigin(const std::shared_ptr<CLLocation>& origin,
                                 const std::shared_ptr<CLLocation>& destination,
                                 std::function<void(std::shared_ptr<GMSPolyline>)> completion);

    CGRect kFrame() const { return kFrame_; }
    CGRect kRectFrame() const { return kRectFrame_; }
    const std::shared_ptr<GMSMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<UIView>& navView() const { return navView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const MyLocationFollower& follower() const { return follower_; }

    void setFrame(CGRect frame) override;

private:
    void layoutBarAndMap();

    CGRect kFrame_;
    CGRect kRectFrame_;
    std::shared_ptr<MapController> mapController_;
    std::shared_ptr<PlaceData> originPlaceData_;
    std::shared_ptr<PlaceData> destPlaceData_;
    std::shared_ptr<TripRouteData> trData_;
    std::shared_ptr<UIView> navView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<GMSMapView> mapView_;
    MyLocationFollower follower_;
};
