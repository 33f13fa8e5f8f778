/*
 * Shows a map over the whole window, growing from the small map that was tapped and shrinking back
 * on closing. create builds the views and starts the opening; refreshMapView then either draws the
 * trip after a short delay or follows the user's position. Closing runs two animations in turn and
 * ends in removeObserver, which drops the map. Delayed work may arrive after that, so it holds the
 * view weakly and checks mapView_ again. Route requests are independent of the view's life and
 * answer through their completion.
 */
#include "trips/maps/FullMapView.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/maps/RoadRouting.h"
#include "platform/net/NSURLSession.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/maps/GMSMapView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "store/AppConstants.h"
#include "trips/maps/MapPlaces.h"
#include "trips/services/DirectionsReply.h"
#include "trips/services/MapController.h"

namespace {
constexpr CGFloat kBarHeight = 50;
constexpr CGFloat kCloseWidth = 60;
constexpr CGFloat kCloseRightMargin = 5;
constexpr float kOriginZoom = 15;
// As long as the spring animation that opens the view, so the drawing does not start in the middle
// of it when refreshMapView follows create.
constexpr double kDrawDelay = 0.5;

// A null path gives a null line, which is how a missing route reaches the completion of
// fetchPolylineWithOrigin.
std::shared_ptr<GMSPolyline> routeLine(std::shared_ptr<GMSPath> path) {
    if (!path) return nullptr;
    auto line = GMSPolyline::polylineWithPath(std::move(path));
    line->strokeColor = AppConstants::app_map_route_color();
    line->strokeWidth = 2;
    return line;
}

// Opening and closing share this curve: half a second, no delay, damping 0.8 and starting velocity
// 0.5.
void spring(std::function<void()> animations, std::function<void(bool)> completion) {
    UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut, std::move(animations),
                                std::move(completion));
}
}  // namespace

std::shared_ptr<FullMapView> FullMapView::create(CGRect frame, CGRect rectFrame, std::shared_ptr<PlaceData> origin,
                                                 std::shared_ptr<PlaceData> destination) {
    auto view = std::make_shared<FullMapView>(Token{}, frame, rectFrame);
    // Keeps the map and the bar from showing outside the view while its frame is still small.
    view->setClipsToBounds(true);
    view->mapController_ = std::make_shared<MapController>();
    view->originPlaceData_ = std::move(origin);
    view->destPlaceData_ = std::move(destination);
    view->setBackgroundColor(UIColor::clearColor());
    // Must follow make_shared, because it calls shared_from_this, and must come before
    // openInAnimation, which uses the bar and the map.
    view->createMapView(view->originPlaceData_);
    view->openInAnimation();
    return view;
}

FullMapView::FullMapView(Token, CGRect frame, CGRect rectFrame)
    : UIView(frame), kFrame_(frame), kRectFrame_(rectFrame) {}

void FullMapView::createMapView(const std::shared_ptr<PlaceData>& origin) {
    navView_ = std::make_shared<UIView>();
    navView_->setBackgroundColor(UIColor::colorWithWhite(1, 0.7));
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText("Map Details");
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    titleLabel_->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    titleLabel_->setTextColor(AppConstants::app_textfield_text_color());
    navView_->addSubview(titleLabel_);
    closeButton_ = std::make_shared<UIButton>();
    closeButton_->setAnswersEscape();
    closeButton_->setBackgroundColor(UIColor::clearColor());
    closeButton_->titleLabel()->setFont(UIFont::fontWithName("Verdana", 15));
    closeButton_->setImage(UIImage::imageNamed("close_btn_black"), UIControlStateNormal);
    closeButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // The view owns the button and the button owns this handler, so a strong pointer here would
    // form a cycle and the view would never be freed.
    std::weak_ptr<FullMapView> weak = std::static_pointer_cast<FullMapView>(shared_from_this());
    closeButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->closeButtonTapped();
    });
    navView_->addSubview(closeButton_);

    mapView_ = GMSMapView::mapWithFrame(bounds(), GMSCameraPosition::cameraWithTarget(
                                                      MapPlaces::coordinateOf(origin), kOriginZoom));
    addSubview(mapView_);
    addSubview(navView_);  // the bar lies over the map
    layoutBarAndMap();
}

// Every change of frame, animated ones included, lays the bar and the map out again. The base call
// comes first because the layout reads the new bounds.
void FullMapView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    layoutBarAndMap();
}

void FullMapView::layoutBarAndMap() {
    // The frame can be set before the views are made or after removeObserver has dropped the map.
    if (!navView_ || !mapView_) return;
    const CGFloat width = bounds().size.width;
    const CGFloat statusBar = AppConstants::statusBarHeight();
    navView_->setFrame(CGRectMake(0, 0, width, statusBar + kBarHeight));
    titleLabel_->setFrame(CGRectMake(0, statusBar, width, kBarHeight));
    // With a width of 390 and a status bar of 47, the button starts at 390 - 5 - 60 = 325, and the
    // bar is 97 high. Rounding down keeps the button on a whole point: a width of 392.7 gives 327.
    closeButton_->setFrame(
        CGRectMake(std::floor(width - kCloseRightMargin - kCloseWidth), statusBar, kCloseWidth, kBarHeight));
    mapView_->setFrame(bounds());
    // The ground shows through the bar; the route and the pins keep below it.
    mapView_->setPadding(UIEdgeInsetsMake(navView_->frame().size.height, 0, 0, 0));
}

void FullMapView::openInAnimation() {
    // Jumps to the tapped map's place without animation, so that the spring has a starting frame
    // to grow from.
    setFrame(kRectFrame_);
    navView_->setAlpha(1);
    mapView_->setAlpha(1);
    std::weak_ptr<FullMapView> weak = std::static_pointer_cast<FullMapView>(shared_from_this());
    spring(
        [weak] {
            if (auto self = weak.lock()) self->setFrame(self->kFrame_);
        },
        nullptr);
}

void FullMapView::refreshMapView() {
    if (!mapView_) return;
    std::weak_ptr<FullMapView> weak = std::static_pointer_cast<FullMapView>(shared_from_this());
    // One located place is enough to draw the trip; the user is followed just when neither is
    // located.
    if (MapPlaces::isLocated(originPlaceData_) || MapPlaces::isLocated(destPlaceData_)) {
        mapView_->setMyLocationEnabled(false);
        // The view may be closed during the wait: the weak pointer covers a freed view, and
        // drawMarkerWithPolyLine checks for a dropped map.
        dispatch_after_main(kDrawDelay, [weak] {
            if (auto self = weak.lock()) self->drawMarkerWithPolyLine();
        });
        return;
    }
    // Takes away markers and lines drawn earlier, since there is no trip to show in this case.
    mapView_->clear();
    follower_.follow(mapView_);
    dispatch_async_main([weak] {
        // The map is checked again because removeObserver may have run before this turn of the
        // main loop.
        if (auto self = weak.lock(); self && self->mapView_) self->mapView_->setMyLocationEnabled(true);
    });
}

void FullMapView::drawMarkerWithPolyLine() {
    // Reads the places and the route when it runs, so a route set during the delay is still drawn.
    if (mapView_) mapController_->drawMarkerWithPolyLine(mapView_, originPlaceData_, destPlaceData_, trData_);
}

void FullMapView::closeButtonTapped() {
    // Turned off first, so that a second touch during the closing animations cannot start them
    // again.
    setUserInteractionEnabled(false);
    std::weak_ptr<FullMapView> weak = std::static_pointer_cast<FullMapView>(shared_from_this());
    const CGRect start = kRectFrame_;
    spring(
        [weak, start] {
            auto self = weak.lock();
            if (!self) return;
            // Shrinks to a point at the middle of the tapped map. A map at (20, 100) sized 200 by
            // 120 gives the point (120, 160).
            self->setFrame(CGRectMake(CGRectGetMidX(start), CGRectGetMidY(start), 0, 0));
            self->navView_->setAlpha(0);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // Held strongly by the animation below, so the fade has its map even if the view lets
            // go of it.
            auto map = self->mapView_;
            spring(
                [map] {
                    if (map) map->setAlpha(0);
                },
                [weak](bool) {
                    if (auto view = weak.lock()) {
                        // The follower and the map are let go before the view leaves its parent,
                        // which may release the last strong pointer to it; the local pointer keeps
                        // it alive until both calls are done.
                        view->removeObserver();
                        view->removeFromSuperview();
                    }
                });
        });
}

void FullMapView::removeObserver() {
    // The follower is stopped while the map still exists. Resetting mapView_ afterwards turns
    // later layout, refresh and draw calls into no-ops.
    follower_.stop();
    if (mapView_) mapView_->removeFromSuperview();
    mapView_.reset();
}

void FullMapView::fetchPolylineWithOrigin(const std::shared_ptr<CLLocation>& origin,
                                          const std::shared_ptr<CLLocation>& destination,
                                          std::function<void(std::shared_ptr<GMSPolyline>)> completion) {
    if (!routesComeFromDirectionsWebService()) {
        // The controller yields a bare path; routeLine gives it the same colour and width as a
        // line from the web service.
        mapController_->fetchPolylineWithOrigin(origin, destination, [completion](std::shared_ptr<GMSPath> path) {
            if (completion) completion(routeLine(std::move(path)));
        });
        return;
    }
    auto task = NSURLSession::sharedSession()->dataTaskWithURL(
        NSURL::URLWithString(MapController::directionsURL(origin, destination, false)),
        [completion](std::optional<std::string> data, std::shared_ptr<NSHTTPURLResponse> response,
                     std::shared_ptr<NSError> error) {
            // A reply counts when there is no error, a body has come and the status is 200 to 299.
            // A 404 with a body is therefore treated as a failure.
            const bool usable = !error && data && response && response->statusCode >= 200 && response->statusCode < 300;
            if (!usable) {
                // The error's own text goes first; without one the status is named, and a missing
                // response reads "HTTP 0".
                const std::string reason = error ? error->localizedDescription()
                                                 : stringWithFormat("HTTP %ld", response ? response->statusCode : 0L);
                const long length = data ? static_cast<long>(data->size()) : 0;
                dispatch_async_main([completion, reason, length] {
                    // Logs the reason and the size of the body, not its content.
                    SystemLog::write(stringWithFormat("Error %@ Data %ld", reason, length));
                    if (completion) completion(nullptr);
                });
                return;
            }
            // The reply is parsed here in the session's handler; building the line and calling the
            // completion are left to the main queue.
            auto path = DirectionsReply::routePath(data);
            dispatch_async_main([completion, path] {
                if (completion) completion(routeLine(path));
            });
        });
    // A data task starts out suspended; without this call no request is sent and the completion
    // never runs.
    task->resume();
}
