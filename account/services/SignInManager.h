#pragma once
#include <memory>

#include "account/services/ZVFIRAuthentication.h"

class UIViewController;

// What start-up gives the sign-in gate: how to start the main interface
// (the root controller's startApp) and how to make the onboarding controller
// that ends in the login screen, handed the gate's authentication objects.
class SignInGateHost {
public:
    virtual ~SignInGateHost() = default;
    virtual void startApp() = 0;
    virtual std::shared_ptr<UIViewController> makeOnboarding(std::shared_ptr<ZVFIRAuthentication> auth,
                                                             std::shared_ptr<Authorization> authorize) = 0;
};

// Owns the authentication objects of one gate decision and presents onboarding.
class SignInController {
public:
    explicit SignInController(std::shared_ptr<SignInGateHost> host);

    bool isUserSignedIn() { return auth_->isUserSignedIn(); }
    // Onboarding, full screen with a cross-dissolve, not to be swiped away,
    // presented by the key window's root controller; nothing without one.
    void loadSignInViewCtrl();

    std::shared_ptr<ZVFIRAuthentication> auth_ = std::make_shared<ZVFIRAuthentication>();
    std::shared_ptr<Authorization> authorize_ = std::make_shared<Authorization>();

private:
    std::shared_ptr<SignInGateHost> host_;
};

// The sign-in gate: at start-up and after every sign-out, the main interface
// for a signed-in user (the launch count goes up), onboarding for anybody else.
class SignInManager {
public:
    // Start-up installs the host once; without one the gate decides and shows nothing.
    static void setHost(std::shared_ptr<SignInGateHost> host);
    static std::shared_ptr<SignInGateHost> host();

    // YES when a user is signed in.
    bool signIn();
};

// Restores the local account settings from the cloud record on the first
// launch after an install, when the service still has a signed-in user.
class FirstTimeAppInstall {
public:
    static void firstTimeAuthSettings();
};
