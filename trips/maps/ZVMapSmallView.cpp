#include "trips/maps/ZVMapSmallView.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/maps/GMSMapView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/ZVParentViewController.h"
#include "tracking/recording/TripUpdater.h"
#include "trips/maps/FullMapView.h"
#include "trips/maps/MapPlaces.h"
#include "trips/maps/PlaceContainerView.h"
#include "trips/services/MapController.h"

namespace {
constexpr float kStartZoom = 16;
constexpr CGFloat kMapInset = 10;
}  // namespace

std::shared_ptr<ZVMapSmallView> ZVMapSmallView::create(CGRect frame) {
    auto view = std::make_shared<ZVMapSmallView>(Token{}, frame);
    view->setup();
    return view;
}

ZVMapSmallView::ZVMapSmallView(Token, CGRect frame) : UIView(frame) {}

void ZVMapSmallView::setup() {
    mapController_ = std::make_shared<MapController>();
    container_ = std::make_shared<PlaceContainerView>(CGRectZero);
    setCardShadow(*container_);
    addSubview(container_);

    auto here = TripUpdater::instance().getCurrentLocation();
    const CLLocationCoordinate2D target = here ? here->coordinate() : CLLocationCoordinate2D{};
    mapView_ = GMSMapView::mapWithFrame(CGRectZero, GMSCameraPosition::cameraWithTarget(target, kStartZoom));
    mapView_->settings().myLocationButton = false;
    mapView_->settings().consumesGesturesInView = false;
    mapView_->settings().zoomGestures = false;
    mapView_->settings().tiltGestures = false;
    std::weak_ptr<ZVMapSmallView> weak = std::static_pointer_cast<ZVMapSmallView>(shared_from_this());
    mapView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto self = weak.lock()) self->mapViewTapped();
    }));
    // The map is clipped to rounded corners like the card's, not square inside it.
    mapView_->layer()->setCornerRadius(container_->layer()->cornerRadius());
    mapView_->setClipsToBounds(true);
    container_->addSubview(mapView_);
    layOutCard();
}

void ZVMapSmallView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    if (!container_) return;
    const CGSize drawnIn = mapView_ ? mapView_->bounds().size : CGSizeZero;
    layOutCard();
    // A camera fitted to the places fits them to the map's size: a map
    // drawn at another size is fitted again, or the route runs off its foot.
    if (drawn_ && mapView_ && drawnIn != mapView_->bounds().size) drawMarkerWithPolyLine();
}

void ZVMapSmallView::layOutCard() {
    // The card keeps 15-point margins inside the view (the main screen's width
    // when the view spans it), so a narrower screen card does not cut it off;
    // it is as high as the view, whatever height the view is given later.
    const CGFloat width = std::min(UIScreen::mainScreen().bounds().size.width, frame().size.width);
    container_->setFrame(CGRectMake(15, 0, std::max<CGFloat>(0, width - 30), frame().size.height));
    if (mapView_) mapView_->setFrame(CGRectInset(container_->bounds(), kMapInset, kMapInset));
}

void ZVMapSmallView::refreshMapViewWhenDrawn() {
    drawingOwed_ = true;
    setNeedsLayout();
}

void ZVMapSmallView::layoutSubviews() {
    UIView::layoutSubviews();
    if (!drawingOwed_ || !window()) return;
    drawingOwed_ = false;
    // Drawn now, so the frame being drawn shows it.
    if (MapPlaces::isLocated(originPlaceData_) || MapPlaces::isLocated(destPlaceData_)) {
        drawMarkerWithPolyLine();
        return;
    }
    refreshMapView();
}

void ZVMapSmallView::refreshMapView() {
    drawingOwed_ = false;
    if (!mapView_) return;
    std::weak_ptr<ZVMapSmallView> weak = std::static_pointer_cast<ZVMapSmallView>(shared_from_this());
    if (MapPlaces::isLocated(originPlaceData_) || MapPlaces::isLocated(destPlaceData_)) {
        dispatch_async_main([weak] {
            if (auto self = weak.lock()) self->drawMarkerWithPolyLine();
        });
        return;
    }
    drawn_ = false;
    follower_.follow(mapView_);
    dispatch_async_main([weak] {
        if (auto self = weak.lock(); self && self->mapView_) self->mapView_->setMyLocationEnabled(true);
    });
}

void ZVMapSmallView::drawMarkerWithPolyLine() {
    if (!mapView_) return;
    drawn_ = true;
    mapController_->drawMarkerWithPolyLine(mapView_, originPlaceData_, destPlaceData_, trData_);
}

void ZVMapSmallView::mapViewTapped() {
    auto window = this->window();
    if (!window || !mapView_) return;
    const CGRect start = mapView_->superview()->convertRect(mapView_->frame(), nullptr);
    auto full = FullMapView::create(window->bounds(), start, originPlaceData_, destPlaceData_);
    full->setTripRouteData(trData_);
    window->addSubview(full);
    full->refreshMapView();
}

void ZVMapSmallView::removeObserver() {
    follower_.stop();
    if (mapView_) mapView_->removeFromSuperview();
    mapView_.reset();
}
