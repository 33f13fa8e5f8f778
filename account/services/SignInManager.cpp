/*
 * Chooses between the main interface and onboarding, and refills local account settings from the
 * cloud record. SignInManager asks a fresh SignInController whether a user is signed in, then
 * either starts the app through the installed host or lets the controller present onboarding. The
 * host sits in one static slot, so setHost must run before signIn for anything to appear.
 * FirstTimeAppInstall works apart from the gate and needs no host.
 */
#include "account/services/SignInManager.h"

#include <cstdint>
#include <limits>

#include "account/profile/UserAuthSettings.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"

namespace {
// The slot is created at first use and serves each SignInManager object, which holds nothing
// itself.
std::shared_ptr<SignInGateHost>& hostSlot() {
    static std::shared_ptr<SignInGateHost> host;
    return host;
}
}  // namespace

void SignInManager::setHost(std::shared_ptr<SignInGateHost> host) { hostSlot() = std::move(host); }

std::shared_ptr<SignInGateHost> SignInManager::host() { return hostSlot(); }

bool SignInManager::signIn() {
    SignInController controller(host());
    const bool signedIn = controller.isUserSignedIn();
    if (signedIn) {
        // The count comes from the settings file, which may hold any number: it stops at the largest.
        const auto launches = AppSettingManager::appLaunchCount();
        // Counted before startApp runs, so the main interface already finds this launch in the
        // number.
        if (launches < std::numeric_limits<std::int64_t>::max()) AppSettingManager::setAppLaunchCount(launches + 1);
        if (auto h = host()) h->startApp();
    } else {
        controller.loadSignInViewCtrl();
    }
    return signedIn;
}

SignInController::SignInController(std::shared_ptr<SignInGateHost> host) : host_(std::move(host)) {}

void SignInController::loadSignInViewCtrl() {
    auto window = AppConstants::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    // Without a host or a root controller the gate still returns its answer, but no screen
    // changes.
    if (!host_ || !root) return;
    // Both objects go out as shared pointers because this controller is a local of signIn and ends
    // with it, while onboarding may still need them.
    auto onboarding = host_->makeOnboarding(auth_, authorize_);
    if (!onboarding) return;
    onboarding->setModalInPresentation(true);
    onboarding->setModalPresentationStyle(UIModalPresentationFullScreen);
    onboarding->setModalTransitionStyle(UIModalTransitionStyleCrossDissolve);
    root->presentViewController(onboarding, true, nullptr);
}

void FirstTimeAppInstall::firstTimeAuthSettings() {
    // The local first-time settings are applied even when nobody is signed in; only the part taken
    // from the cloud record needs a user.
    AppSettingManager::firstTimeAuthSettings();
    if (!FIRAuth::auth().currentUser()) return;
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [](bool, std::shared_ptr<UserProfileData> profile) {
            // Asked for again because the user may have signed out while the record was being
            // read.
            auto user = FIRAuth::auth().currentUser();
            if (!user) return;
            AppSettingManager::setIsAutoDetect(true);
            // Only the exact text "Yes" turns the subscription on; "None" or an empty text turns
            // it off.
            AppSettingManager::setIsEmailSubscription(profile->email_subscription_ == "Yes");
            auto& settings = UserAuthSettings::instance();
            settings.setString(profile->name_, "name");
            settings.setString(user->email, "email");
            settings.setValue(user->isEmailVerified, "isEmailVerified");
            settings.setValue(true, "userSignedIn");
            settings.save();
        });
}
