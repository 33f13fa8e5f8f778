#pragma once
#include <memory>

class Authorization;
class LoginViewControllerDelegate;
class RootViewCtrl;
class TripViewCtrl;
class UIViewController;
class ZVFIRAuthentication;

// The one place where the screens of the main interface are made.
namespace AppScreens {
// Tab 0, "Trip" (the caller puts it inside its own navigation controller).
std::shared_ptr<UIViewController> makeTripScreen();
// Tab 1, "All Trips", without a navigation controller of its own.
std::shared_ptr<UIViewController> makeHistoryScreen();
// The settings' profile button presents this inside a navigation controller.
std::shared_ptr<UIViewController> makeProfileScreen();
// The screen onboarding ends in: it signs up or signs in with the gate's
// `auth` and `authorize`, then tells `delegate` (didDismissViewController).
std::shared_ptr<UIViewController> makeLoginScreen(std::weak_ptr<LoginViewControllerDelegate> delegate,
                                                  std::shared_ptr<ZVFIRAuthentication> auth,
                                                  std::shared_ptr<Authorization> authorize);
// Tab 3 and tab 4.
std::shared_ptr<UIViewController> makeReportsScreen();
std::shared_ptr<UIViewController> makeSettingsScreen();

// The trip screen of the root's tab bar or split view (the home of the
// tracking objects), or null while neither is up.
std::shared_ptr<TripViewCtrl> tripScreenOf(const RootViewCtrl& root);
}  // namespace AppScreens
