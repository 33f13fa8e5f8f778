#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/services/AppleSignInController.h"
#include "account/services/ZVFIRAuthentication.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIViewController.h"
#include "shell/notifications/NotificationAlertView.h"
#include "tracking/prompts/LocationAlertView.h"

class SignInView;
class SignUpView;
class UIButton;
class UIControl;
class UILabel;
class UIPageControl;
class UIScrollView;
class WelcomePopupView;
class ZVLoaderView;

// The paged welcome: the user says what kind of driver they are, pages through
// the introduction, then signs up or signs in through the chooser popups.
// After that it asks for location and then notification permission, starts
// the application underneath and dismisses itself; after a sign-up it leaves
// the one-time welcome popup over the application. The presenter sets the
// authentication objects and the root controller first.
class SignInViewController : public UIViewController,
                             public ZVFIRAuthenticationDelegate,
                             public AuthorizationProtocol,
                             public LocationAlertDelegate,
                             public NotificationAlertDelegate,
                             public UIScrollViewDelegate,
                             public AppleSignInControllerDelegate {
public:
    // The last page: the introduction ends in the sign-up button.
    static constexpr long kLastPage = 6;

    void setAuth_(std::shared_ptr<ZVFIRAuthentication> auth) { auth_ = std::move(auth); }
    void setAuthorize_(std::shared_ptr<Authorization> authorize) { authorize_ = std::move(authorize); }
    // The root controller (the welcome popup goes over its view) and its startApp.
    void setRootViewCtrl_(std::shared_ptr<UIViewController> root, std::function<void()> startApp) {
        rootViewCtrl_ = std::move(root);
        startApp_ = std::move(startApp);
    }

    void loadView() override;
    void viewDidLoad() override;

    // Actions of the layout.
    void selectCategoryButtonTapped(const std::shared_ptr<UIControl>& sender);
    void continueButtonTapped(const std::shared_ptr<UIControl>& sender);
    void backButtonTapped(const std::shared_ptr<UIControl>& sender);
    void signupFormBtnTapped(const std::shared_ptr<UIControl>& sender);
    void signInFormBtnTapped(const std::shared_ptr<UIControl>& sender);
    void didStartAppButtonTapped();

    void showSignup();
    void hideSignup();
    void showSignIn();
    void hideSignIn();

    // UIScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

    // ZVFIRAuthenticationDelegate
    void didSignUpWithSuccess() override;
    void didSignUpWithError(long code) override;
    void didSignInWithSuccess() override;
    void didSignInWithError(long code) override;
    void didSendPasswordResetSuccess() override;
    void didSendPasswordResetError(long code) override;
    void didSignInWithGoogleTapped() override;
    void didSignInWithAppleTapped() override;
    void didReloadUser() override {}

    // AuthorizationProtocol: nothing to do here.
    void didSendEmailVerificationWithSuccess() override {}
    void didSendEmailVerificationWithError(long) override {}

    // AppleSignInControllerDelegate: the Apple flow's completed authorization.
    void didSignInAppleWithUser(const std::shared_ptr<ASAuthorization>& authorization,
                                const std::string& rawNonce) override;

    // The permission steps.
    void loadLocationAlertView();
    void didLocationAlertTapped() override;
    void loadNotificationAlertView();
    void didNotificationAlertTapped() override;

    const std::string& categoryName() const { return categoryName_; }
    const std::string& currentNonce() const { return appleSignIn_->currentNonce(); }
    long currentPage() const;

    // Outlets (the view tree holds them).
    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<UIView> contentView_;
    std::weak_ptr<UIPageControl> pageCtrl_;
    std::weak_ptr<UIButton> backBtn_, continueButton_, signUpBtn_, signInBtn_, startAppBtn_;
    std::weak_ptr<UIView> signInLabelView_, selectionView_;
    std::weak_ptr<UILabel> rsdLabel_, smbLabel_, gigWorkerLabel_, medLabel_, orgLabel_, charityLabel_, questionLabel_;
    std::shared_ptr<ZVLoaderView> loaderView_;

    std::shared_ptr<SignUpView> signUpView_;
    std::shared_ptr<SignInView> signInView_;
    std::shared_ptr<WelcomePopupView> welcomePopupView_;

private:
    std::shared_ptr<SignInViewController> self();
    void styleControls();
    void showWelcomePopup();
    void presentWarning(const std::string& message, std::function<void()> done = {});
    void stopChooserLoaders();

    std::string categoryName_ = "wel_none";
    bool canShowNextAlert_ = true;
    // The application starts once, whatever the permission popups report after that.
    bool appStarted_ = false;
    std::shared_ptr<ZVFIRAuthentication> auth_;
    std::shared_ptr<Authorization> authorize_;
    // Weak: the root controller presents this screen.
    std::weak_ptr<UIViewController> rootViewCtrl_;
    std::function<void()> startApp_;
    std::shared_ptr<AppleSignInController> appleSignIn_;
};
