#pragma once
#include <memory>

#include "platform/ui/UIView.h"
#include "trips/maps/MyLocationFollower.h"

class GMSMapView;
class MapController;
class ZVParentViewController;
struct PlaceData;
struct TripRouteData;

// The small framed map of the origin and destination screens: it draws both
// places and the route, or follows the user while neither place is located;
// a tap opens the full map.
class ZVMapSmallView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<ZVMapSmallView> create(CGRect frame);
    ZVMapSmallView(Token, CGRect frame);

    void setup();
    // The card and its map take the view's new height.
    void setFrame(CGRect frame) override;
    // Stored; nothing is redrawn until refreshMapView.
    void setOriginPlaceData(std::shared_ptr<PlaceData> place) { originPlaceData_ = std::move(place); }
    void setDestPlaceData(std::shared_ptr<PlaceData> place) { destPlaceData_ = std::move(place); }
    void setTripRouteData(std::shared_ptr<TripRouteData> route) { trData_ = std::move(route); }
    void refreshMapView();
    // The same drawing left to the next time the window is drawn (its layout
    // pass): for a map that changes more often than a screen shows it, as
    // the route of a trip being recorded.
    void refreshMapViewWhenDrawn();
    void layoutSubviews() override;
    void drawMarkerWithPolyLine();
    void mapViewTapped();
    // Ends the "myLocation" observation and drops the map. Safe to call more
    // than once; the observation also ends when the view goes.
    void removeObserver();

    const std::shared_ptr<GMSMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<PlaceData>& originPlaceData() const { return originPlaceData_; }
    const std::shared_ptr<PlaceData>& destPlaceData() const { return destPlaceData_; }
    const std::shared_ptr<TripRouteData>& tripRouteData() const { return trData_; }
    const std::shared_ptr<ZVParentViewController>& parentVc() const { return parentVc_; }
    void setParentVc(std::shared_ptr<ZVParentViewController> controller) { parentVc_ = std::move(controller); }
    const MyLocationFollower& follower() const { return follower_; }

private:
    void layOutCard();

    std::shared_ptr<MapController> mapController_;
    std::shared_ptr<UIView> container_;
    // True once the places were drawn (and the camera fitted to them).
    bool drawn_ = false;
    std::shared_ptr<GMSMapView> mapView_;
    std::shared_ptr<PlaceData> originPlaceData_;
    std::shared_ptr<PlaceData> destPlaceData_;
    std::shared_ptr<TripRouteData> trData_;
    MyLocationFollower follower_;
    std::shared_ptr<ZVParentViewController> parentVc_;
    bool drawingOwed_ = false;
};
