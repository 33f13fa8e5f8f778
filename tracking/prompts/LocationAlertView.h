#pragma once
#include <memory>

#include "platform/location/CLLocationManagerDelegate.h"
#include "platform/ui/UIView.h"

class CLLocationManager;
class UIButton;
class UIControl;
class UIViewController;

// Told when the user has decided on the location permission.
class LocationAlertDelegate {
public:
    virtual ~LocationAlertDelegate() = default;
    virtual void didLocationAlertTapped() = 0;
};

// Asks for always-on location permission with a location manager of its own.
// A decision (always, while in use or denied) tells the delegate and closes
// the view; while the status is undecided or restricted the view keeps asking.
class LocationAlertView : public UIView, public CLLocationManagerDelegate {
    struct Token {};

public:
    static std::shared_ptr<LocationAlertView> create(CGRect frame);
    LocationAlertView(Token, CGRect frame) : UIView(frame) {}

    // Held weakly: the parent usually shows this view in its own.
    void setParentViewCtrl(const std::shared_ptr<UIViewController>& controller) { parentViewCtrl_ = controller; }
    // Slides the panel in from the right while the backdrop darkens.
    void openInAnimation();
    // Slides the panel out to the right, then removes the view.
    void closeView();
    // The enable button: asks the system for always-on permission.
    void location_alert(const std::shared_ptr<UIControl>& sender);
    void didChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>& manager,
                                      CLAuthorizationStatus status) override;

    std::shared_ptr<LocationAlertDelegate> delegate_() const { return delegate_value_.lock(); }
    void setDelegate_(std::weak_ptr<LocationAlertDelegate> delegate) { delegate_value_ = std::move(delegate); }

    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIButton> locationEnableBtn() const { return locationEnableBtn_.lock(); }
    void setLocationEnableBtn(std::weak_ptr<UIButton> button) { locationEnableBtn_ = std::move(button); }

private:
    void setup(CGRect frame);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIButton> locationEnableBtn_;
    std::weak_ptr<UIViewController> parentViewCtrl_;
    std::shared_ptr<CLLocationManager> locationManager_;
    std::weak_ptr<LocationAlertDelegate> delegate_value_;
};
