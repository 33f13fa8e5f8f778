#include <cstdio>
#include <memory>

#include "account/services/ZVFIRAuthentication.h"
#include "app/Commands.h"
#include "app/launch/DrivloAppDelegate.h"
#include "app/launch/RootViewCtrl.h"
#include "platform/location/LocationService.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/onboarding/OnboardingViewController.h"
#include "shell/onboarding/WelcomeViewController.h"
#include "platform/ui/UIWindow.h"
#include "tracking/prompts/LocationAlertView.h"

namespace {
// The new user the first run signs up.
const char* const kEmail = "driver@drivlo.example";
const char* const kPassword = "Mileage-2024";

void printScreen(const std::shared_ptr<UIViewController>& screen) {
    if (screen) std::printf("Screen: %s\n", screen->title().c_str());
}

// The tab the user lands on, by its item's title (the trip screen titles its
// tab after the trip it shows, "Home" when there is none).
void printSelectedTab(const DrivloAppDelegate& app) {
    auto tabs = app.rootController()->tabBarController();
    auto tab = tabs ? tabs->selectedViewController() : nullptr;
    if (tab) std::printf("Screen: %s\n", tab->tabBarItem()->title().c_str());
}

// The user reads each page, picks a purpose on the first and taps Continue;
// the last Continue opens the login screen.
void passPages(const std::shared_ptr<OnboardingViewController>& onboarding) {
    for (std::size_t page = 0; page < onboarding->controllers_.size(); ++page) {
        printScreen(onboarding->controllers_[page]);
        if (auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(onboarding->controllers_[page])) {
            const NSIndexPath smallBusiness = NSIndexPath::indexPathForItem(2, 0);
            welcome->didSelectItemAtIndexPath(welcome->collectionView_, smallBusiness);
            std::printf("Chosen: %s\n", welcome->categoryList_[2].c_str());
        }
        UITouchDriver::tapView(onboarding->nextButton_);
        settle(1);
    }
}
// What the login screen does next: the location alert asks for always-on
// access, and the user taps its enable button and answers "Always".
void allowLocation(const DrivloAppDelegate& app) {
    if (LocationService::shared().authorizationStatus() != kCLAuthorizationStatusNotDetermined || !app.window()) return;
    auto alert = LocationAlertView::create(app.window()->bounds());
    app.window()->addSubview(alert);
    alert->openInAnimation();
    settle(1);
    UITouchDriver::tapView(alert->locationEnableBtn());
    settle(1);
}
}  // namespace

namespace Commands {
void watchPermissions() {
    LocationService::shared().setAuthorizationRequestObserver([] { std::puts("Permission asked: location, always"); });
}

void passStartUp(DrivloAppDelegate& app) {
    settle(1);
    if (UNUserNotificationCenter::currentNotificationCenter().requestedAuthorizationOptions() != 0)
        std::puts("Permission asked: notifications (badge, sound, alert)");
    auto onboarding =
        std::dynamic_pointer_cast<OnboardingViewController>(app.rootController()->presentedViewController());
    if (onboarding) {
        passPages(onboarding);
        printScreen(onboarding->presentedViewController());
        bool signedUp = false;
        onboarding->auth_->createUser(kEmail, kPassword, [&signedUp](bool ok) { signedUp = ok; });
        settle(1);
        if (signedUp) {
            std::printf("Signed up as %s\n", kEmail);
        } else {
            // A user whose session was lost signs in to the account they have.
            bool signedIn = false;
            onboarding->auth_->signIn(kEmail, kPassword, [&signedIn](bool ok) { signedIn = ok; });
            settle(1);
            if (!signedIn) {
                // The store is the user's all the same: backups, replays and reports need no account.
                std::fprintf(stderr, "Signing up or in as %s failed; going on signed out.\n", kEmail);
                return;
            }
            std::printf("Signed in as %s\n", kEmail);
        }
        allowLocation(app);
        onboarding->didDismissViewController();
        settle(1);
    }
    printSelectedTab(app);
}
}  // namespace Commands
