#pragma once
#include "shell/onboarding/LoginViewControllerDelegate.h"
#include <memory>
#include <string>

#include "account/screens/AccountForm.h"
#include "account/services/AppleSignInController.h"
#include "account/services/MailChimp.h"
#include "account/services/ZVFIRAuthentication.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class NSLayoutConstraint;
class UIButton;
class UIControl;
class UILabel;
class UIScrollView;
class UITextField;
class ZVLoaderView;

// The screen that ends onboarding: sign-up (name, e-mail, password, terms and
// mailing-list boxes) or sign-in (e-mail, password) on one card, with Google
// and Apple buttons. A successful sign-in tells the delegate and dismisses the
// screen. The presenter sets the authentication objects and the delegate first.
class LoginViewController : public UIViewController,
                            public UITextFieldDelegate,
                            public ZVFIRAuthenticationDelegate,
                            public AuthorizationProtocol,
                            public AppleSignInControllerDelegate,
                            public UIGestureRecognizerDelegate {
public:
    void setAuth_(std::shared_ptr<ZVFIRAuthentication> auth) { auth_ = std::move(auth); }
    void setAuthorize_(std::shared_ptr<Authorization> authorize) { authorize_ = std::move(authorize); }
    void setRootViewCtrl_(std::weak_ptr<UIViewController> root) { rootViewCtrl_ = std::move(root); }
    void setLoginVcDelegate_(std::weak_ptr<LoginViewControllerDelegate> delegate) {
        loginVcDelegate_ = std::move(delegate);
    }

    void loadView() override;
    void viewDidLoad() override;

    // Actions of the layout.
    void loginLargeButtonTapped(const std::shared_ptr<UIControl>& sender);
    void loginSmallButtonTapped(const std::shared_ptr<UIControl>& sender);
    void agreeWithTermsOfServiceButtonTapped(const std::shared_ptr<UIControl>& sender);
    void agreeWithEmailSubscriptionButtonTapped(const std::shared_ptr<UIControl>& sender);
    void termsOfUseButtonTapped(const std::shared_ptr<UIControl>& sender);
    void forgotPasswordButtonTapped(const std::shared_ptr<UIControl>& sender);
    void googleButtonTapped(const std::shared_ptr<UIControl>& sender);
    void appleButtonTapped(const std::shared_ptr<UIControl>& sender);
    void contentViewTapped();

    // UITextFieldDelegate
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

    // ZVFIRAuthenticationDelegate
    void didSignUpWithSuccess() override;
    void didSignUpWithError(long code) override;
    void didSignInWithSuccess() override;
    void didSignInWithError(long code) override;
    void didSendPasswordResetSuccess() override;
    void didSendPasswordResetError(long code) override;

    // AuthorizationProtocol: nothing to do here.
    void didSendEmailVerificationWithSuccess() override {}
    void didSendEmailVerificationWithError(long) override {}

    // The card's tap leaves the taps of its fields and buttons to them.
    bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& recognizer,
                            const std::shared_ptr<UITouch>& touch) override;

    // The Apple flow's completed authorization.
    void didSignInAppleWithUser(const std::shared_ptr<ASAuthorization>& authorization,
                                const std::string& rawNonce) override;

    void setupSignUpLayout();
    void setupSignInLayout();
    void setStackViewHidden(bool hidden);
    const std::string& currentNonce() const { return appleSignIn_->currentNonce(); }

    // Outlets (the view tree holds them).
    std::weak_ptr<UIScrollView> scrollVIew_;
    std::weak_ptr<UIView> contentView_;
    std::weak_ptr<UILabel> titleLabel_, subTitleLabel_;
    std::weak_ptr<UITextField> nameTextField_, emailTextField_, passwordTextField_;
    std::weak_ptr<NSLayoutConstraint> nameTextFieldHeight_, nameTextFieldTopAnchor_, forgotPasswordHeight_;
    std::weak_ptr<UILabel> emailErrorLabel_, passwordErrorLabel_;
    std::weak_ptr<UIView> tosSubscriptionStack_;
    std::weak_ptr<UIButton> tosCheckboxButton_, subscribeCheckboxButton_;
    std::weak_ptr<UIButton> loginButton_, loginButtonSmall_, forgotPasswordButton_;
    std::weak_ptr<UILabel> haveAccountLabel_;
    std::weak_ptr<UIView> googleContainerView_, appleContainerView_;
    std::shared_ptr<ZVLoaderView> loaderView_;

    bool isSignUp_ = true;
    bool is_tos_agree_ = true;
    bool is_email_subscription_ = true;
    std::string emailSubscription_ = "Yes";
    std::shared_ptr<NSLayoutConstraint> heightConstraint;

private:
    AccountFormFields fields() const;
    void setupViews();
    void signUpWithEmail();
    void signInWithEmail();
    void doneToolbarTapped();
    void startSignInWithGoogleFlow();
    void showProviderUnavailable(const std::string& provider);
    void setMainButtonEnabled(bool enabled);
    void subscribeNewAccount();
    void startLoader();
    void stopLoader();

    std::shared_ptr<UserEmailSubscription> userEmailSubs_;
    std::weak_ptr<UITextField> selectedTextField_;
    std::shared_ptr<ZVFIRAuthentication> auth_;
    std::shared_ptr<Authorization> authorize_;
    // Weak: the root presents onboarding, which presents this screen.
    std::weak_ptr<UIViewController> rootViewCtrl_;
    std::weak_ptr<LoginViewControllerDelegate> loginVcDelegate_;
    std::shared_ptr<AppleSignInController> appleSignIn_;
    // The name and mailing-list answer of a sign-up in flight: the account joins
    // the list only once it exists.
    std::string pendingSubscriptionName_;
    bool subscribeAfterSignUp_ = false;
    // The forgot-password popup, which takes the mail's code once the mail went out.
    std::weak_ptr<class ForgotPasswordView> forgotPasswordView_;
};
