/*
 * Adds a pan and a pinch recogniser to the map and turns their progress into camera changes. The
 * map's settings are asked when a gesture wants to begin. The camera is saved at that start, and
 * each later step is worked out from the saved one, because translation and scale count from the
 * start of the gesture.
 */
#include <algorithm>
#include <cmath>

#include "platform/maps/GMSMapView.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UIPinchGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"

namespace {

// The map's settings decide which of its recognisers may begin.
class MapGestureRules : public UIGestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) override {
        auto map = std::dynamic_pointer_cast<GMSMapView>(recognizer->view());
        if (!map) return false;
        // A pinch depends on the zoom setting alone; whatever gets past this line is judged as a
        // drag.
        if (std::dynamic_pointer_cast<UIPinchGestureRecognizer>(recognizer)) return map->settings().zoomGestures;
        if (!map->settings().scrollGestures) return false;
        if (map->settings().consumesGesturesInView) return true;
        // Ancestors at every depth are checked, not just the direct parent. A scroll view with
        // scrolling turned off does not claim the drag, and the search goes on above it.
        for (auto view = map->superview(); view; view = view->superview()) {
            auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view);
            if (scrollView && scrollView->isScrollEnabled()) return false;
        }
        return true;
    }
};

}  // namespace

void GMSMapView::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    // The recognisers hold the map weakly; they are added once it is owned.
    if (gestureRules_) return;
    // The rules object also marks the set-up as done, so moving to another superview does not add
    // a second pair of recognisers.
    gestureRules_ = std::make_shared<MapGestureRules>();
    // With a weak pointer the handlers do not keep the map alive, and a gesture that outlasts it
    // does nothing.
    std::weak_ptr<GMSMapView> weak = std::static_pointer_cast<GMSMapView>(shared_from_this());
    auto pan = std::make_shared<UIPanGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        if (auto map = weak.lock()) map->panned(static_cast<const UIPanGestureRecognizer&>(*r));
    });
    pan->setDelegate(gestureRules_);
    addGestureRecognizer(pan);
    auto pinch = std::make_shared<UIPinchGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        if (auto map = weak.lock()) map->pinched(static_cast<const UIPinchGestureRecognizer&>(*r));
    });
    pinch->setDelegate(gestureRules_);
    addGestureRecognizer(pinch);
}

void GMSMapView::panned(const UIPanGestureRecognizer& pan) {
    if (pan.state() == UIGestureRecognizerStateBegan) gestureStart_ = camera_;
    // Other states, such as a cancelled gesture, leave the camera where the last change put it.
    if (pan.state() != UIGestureRecognizerStateChanged && pan.state() != UIGestureRecognizerStateEnded) return;
    // The ground under the finger moves with it: the point that was at the
    // centre is now `translation` away from it.
    const CGPoint moved = pan.translationInView(nullptr);
    const CGRect area = bounds();
    const CGPoint centre = CGPointMake(CGRectGetMidX(area) - moved.x, CGRectGetMidY(area) - moved.y);
    // coordinateForPoint reads camera_, so the starting camera must be back in place first, or
    // earlier movement would count twice. In a view 320 wide, a drag 30 to the right makes the
    // ground that began at x = 130 the new centre.
    camera_ = gestureStart_;
    camera_.target = coordinateForPoint(centre);
    setNeedsDisplay();
}

void GMSMapView::pinched(const UIPinchGestureRecognizer& pinch) {
    if (pinch.state() == UIGestureRecognizerStateBegan) gestureStart_ = camera_;
    if (pinch.state() != UIGestureRecognizerStateChanged && pinch.state() != UIGestureRecognizerStateEnded) return;
    // Written this way the test also turns away NaN; the logarithm needs a positive scale.
    if (!(pinch.scale() > 0)) return;
    // Doubling the finger distance adds one zoom level and halving it takes one off. From 20.5 a
    // scale of 2 gives 21.5, which is held to the maximum of 21.
    const double zoom = gestureStart_.zoom + std::log2(pinch.scale());
    camera_.zoom = static_cast<float>(std::clamp(zoom, double(kGMSMinZoomLevel), double(kGMSMaxZoomLevel)));
    setNeedsDisplay();
}
