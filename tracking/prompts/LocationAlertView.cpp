/*
 * Shows a panel that asks for location permission and closes it once the user has answered.
 * create() registers the nib builder and calls setup(), which loads the panel and makes the view
 * the delegate of its own location manager. A tap on the button reaches location_alert(), which
 * sends the request. The answer arrives later in didChangeAuthorizationStatus(), which either
 * tells the delegate and closes the view or leaves the panel up.
 */
#include "tracking/prompts/LocationAlertView.h"

#include "platform/location/CLLocationManager.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"
#include "shell/popups/PopupAnimator.h"
#include "shell/popups/SettingsOverlayView.h"
#include "store/AppConstants.h"

namespace {
const char* const kNibName = "LocationAlertView";
constexpr CGFloat kPanelHeight = 320;

// The interface file: a backdrop with a white panel that explains why
// automatic detection needs the permission, and the enable button.
NibRegistry::Objects build(LocationAlertView& owner) {
    auto [backdrop, panel, margin, textWidth] = makePermissionPanel(
        owner.bounds(),
        {"location_services", "Allow Location Access",
         "Drivlo detects your drives and logs their mileage automatically. Choose \"Always Allow\" so it can do this "
         "while the App is minimized."},
        kPanelHeight, 100);
    // The handler holds the view weakly; a strong pointer would let the view and its own button
    // keep each other alive.
    std::weak_ptr<LocationAlertView> weak = std::static_pointer_cast<LocationAlertView>(owner.shared_from_this());
    auto enable = addPermissionButton({backdrop, panel, margin, textWidth}, kPanelHeight, "Enable Location",
                                      [weak](const std::shared_ptr<UIControl>& sender) {
                                          if (auto view = weak.lock()) view->location_alert(sender);
                                      });
    owner.setLocationEnableBtn(enable);
    return {backdrop};
}
}  // namespace

std::shared_ptr<LocationAlertView> LocationAlertView::create(CGRect frame) {
    // Registered for the first view only; the builder receives its owner as an argument, so later
    // views share it.
    if (!NibRegistry::hasNib(kNibName)) NibRegistry::registerNib<LocationAlertView>(kNibName, build);
    auto view = std::make_shared<LocationAlertView>(Token{}, frame);
    // Not done in the constructor: setup() calls shared_from_this(), which needs a shared_ptr that
    // already owns the view.
    view->setup(frame);
    return view;
}

void LocationAlertView::setup(CGRect frame) {
    // Takes the last top-level object, so the builder must return at least one; build() returns
    // just the backdrop.
    bgView_ = NibRegistry::loadNibNamed(kNibName, this).back();
    bgView_->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    addSubview(bgView_);
    // Half the height gives fully round ends: a button 50 points high gets a radius of 25.
    if (auto button = locationEnableBtn()) button->layer()->setCornerRadius(button->frame().size.height / 2);
    // Kept in a member because the answer comes after setup() has returned; a local manager would
    // be gone by then.
    locationManager_ = std::make_shared<CLLocationManager>();
    locationManager_->setDelegate(std::static_pointer_cast<LocationAlertView>(shared_from_this()));
}

void LocationAlertView::openInAnimation() { PopupAnimator::openSlideIn(bgView_); }

void LocationAlertView::closeView() { PopupAnimator::closeSlideOut(shared_from_this(), bgView_); }

void LocationAlertView::location_alert(const std::shared_ptr<UIControl>&) {
    locationManager_->requestAlwaysAuthorization();
}

void LocationAlertView::didChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>&,
                                                     CLAuthorizationStatus status) {
    switch (status) {
        case kCLAuthorizationStatusAuthorizedAlways:
        case kCLAuthorizationStatusAuthorizedWhenInUse:
        case kCLAuthorizationStatusDenied:
            // The delegate is told before the closing starts. Denied and while-in-use count as
            // answers too, so this call does not mean that always-on access was granted.
            if (auto delegate = delegate_()) delegate->didLocationAlertTapped();
            closeView();
            break;
        case kCLAuthorizationStatusNotDetermined:
        case kCLAuthorizationStatusRestricted:
            // Still undecided: the panel stays (or comes back) and keeps asking.
            if (bgView_->superview().get() != this) addSubview(bgView_);
            break;
    }
}
