#pragma once
#include <memory>

#include "account/screens/AccountPopup.h"

class UIButton;
class UILabel;
class UIViewController;

// The welcome screen's two chooser popups: Google, Apple or e-mail, for
// signing in (SignInView) or signing up (SignUpView). Google and Apple go
// through the authentication service, whose delegate runs the provider's
// sheet; e-mail replaces the chooser by the e-mail popup at the same size.
class ProviderChooserView : public AccountPopup {
public:
    ProviderChooserView(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth, std::shared_ptr<void> observer,
                        bool signUp);

    void googleSignInTapped();
    void signInWithApple();
    void emailButtonTapped();
    void cancelButtonTapped() { closeView(); }
    void closeBtnTapped() { closeView(); }
    void setParentViewCtrl(std::weak_ptr<UIViewController> parent) { parentVc_ = std::move(parent); }

    std::weak_ptr<UIButton> backBtn_, signInGoogleBtn_, signInAppleBtn_, emailBtn_;
    std::weak_ptr<UIView> googleView_, signInWithAppleView_, emailView_;
    std::weak_ptr<UILabel> googleLabel_;

protected:
    void buildChooser();

private:
    void providerAnswered(bool success);
    bool signUp_;
    std::shared_ptr<void> observer_;
    std::weak_ptr<UIViewController> parentVc_;
};

class SignInView : public ProviderChooserView {
public:
    static std::shared_ptr<SignInView> create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth,
                                              std::shared_ptr<void> observer = nullptr);
    SignInView(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth, std::shared_ptr<void> observer)
        : ProviderChooserView(frame, std::move(auth), std::move(observer), false) {}
};

class SignUpView : public ProviderChooserView {
public:
    static std::shared_ptr<SignUpView> create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth,
                                              std::shared_ptr<void> observer = nullptr);
    SignUpView(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth, std::shared_ptr<void> observer)
        : ProviderChooserView(frame, std::move(auth), std::move(observer), true) {}
};
