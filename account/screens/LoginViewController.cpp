/*
 * Runs one card that serves as either the sign-up or the sign-in form, and turns its taps into
 * calls on the authentication service. isSignUp_ picks the mode: the small button flips it and
 * swaps the layout, and the large button reads it to choose which request to make. Requests go out
 * through auth_, and their outcome comes back through the didSign... and didSend... methods, which
 * log, alert, move the popup on or close the screen. The loader runs alongside, so a path that
 * ends early has to stop it. Closures hold the screen weakly, so a late answer finds either a live
 * screen or nothing.
 */
#include "account/screens/LoginViewController.h"

#include "account/profile/UserAuthSettings.h"
#include "account/screens/AccountForm.h"
#include "account/screens/AccountLook.h"
#include "account/screens/ForgotPasswordView.h"
#include "account/screens/GoogleSignInFlow.h"
#include "account/screens/LoginViewNib.h"
#include "account/screens/TermsOfUsePage.h"
#include "account/services/SignInMessages.h"
#include "platform/cloud/ASAuthorization.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/cloud/GIDSignIn.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITouch.h"
#include "shell/controls/ZVStringUtils.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/popups/UIButtonAnimate.h"

namespace {
// The radius is half the height at the moment of the call, which gives round ends: a 46-point
// container gets 23 and the 50-point main button gets 25. It is not recomputed, so a view whose
// height changes later needs another call.
void roundWithShadow(UIView& view, float opacity) {
    view.layer()->setCornerRadius(view.frame().size.height / 2);
    AccountLook::setShadow(*view.layer(), 6, CGSizeMake(0, 3), opacity);
}
}  // namespace

// Registration has to come first, because the load looks the layout up by this name. Passing this
// as owner lets the builder fill the outlets. The first object returned is the root view, and it
// keeps the weakly held outlets alive.
void LoginViewController::loadView() {
    registerLoginViewNib();
    setView(NibRegistry::loadNibNamed("LoginViewController", this).front());
}

void LoginViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    FIRAnalytics::logEventWithName("Login_View");
    // shared_from_this() works only while a shared_ptr owns the screen, so the presenter must
    // create it that way before the view loads.
    auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
    if (auth_) auth_->setAuthDelegate_(self);
    if (authorize_) authorize_->setAuthrizeDelegate_(self);
    // A fresh view starts in sign-up mode with both boxes ticked. These values must be set before
    // setupViews(), which copies the two flags into the check boxes.
    isSignUp_ = true;
    is_tos_agree_ = true;
    is_email_subscription_ = true;
    emailSubscription_ = "Yes";
    userEmailSubs_ = std::make_shared<UserEmailSubscription>();
    appleSignIn_ = std::make_shared<AppleSignInController>();
    appleSignIn_->setAppleSignInDelegate_(self);
    // The screen owns appleSignIn_, which keeps this closure. A strong capture would make the two
    // hold each other and neither would be released.
    std::weak_ptr<LoginViewController> weak = self;
    appleSignIn_->setOnError([weak] {
        if (auto screen = weak.lock()) screen->stopLoader();
    });
    // setupViews() creates the loader, so the stopLoader() below has something to act on only
    // after it. Before that, startLoader() and stopLoader() do nothing.
    setupViews();
    setupSignUpLayout();
    stopLoader();
}

void LoginViewController::setupViews() {
    auto card = contentView_.lock();
    card->layer()->setCornerRadius(15);
    AccountLook::setShadow(*card->layer(), 12, CGSizeMake(0, 3), 0.2f);
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>&) {
        if (auto screen = weak.lock()) screen->contentViewTapped();
    });
    // Touches still reach the views below while the recognizer watches them. Together with
    // shouldReceiveTouch(), this lets a tap on the bare card close the keyboard without taking
    // taps away from the controls.
    tap->setCancelsTouchesInView(false);
    tap->setDelegate(std::static_pointer_cast<LoginViewController>(shared_from_this()));
    card->addGestureRecognizer(tap);
    card->layoutIfNeeded();

    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             loginButton_.lock(), googleContainerView_.lock(), appleContainerView_.lock()})
        roundWithShadow(*view, 0.15f);
    tosCheckboxButton_.lock()->setSelected(is_tos_agree_);
    subscribeCheckboxButton_.lock()->setSelected(is_email_subscription_);
    // Nothing typed yet: the main button waits for the fields.
    setMainButtonEnabled(false);

    loaderView_ = ZVLoaderView::create(CGRectMake(0, 0, 90, 90));
    loaderView_->setCenter(view()->center());
    view()->addSubview(loaderView_);
}

void LoginViewController::setupSignUpLayout() {
    // The zero-height constraint exists only in sign-in mode. Resetting the pointer after removal
    // records that it is gone, so the next setupSignInLayout() builds a new one. Calling this
    // method while already in sign-up mode is harmless.
    if (heightConstraint) {
        if (auto stack = tosSubscriptionStack_.lock()) stack->removeConstraint(heightConstraint);
        heightConstraint.reset();
    }
    // These constants are read by the card's onLayout closure, which places the views by hand.
    // Here the name field takes 50 points with a gap of 20 above it, and the forgot-password
    // button shrinks to 0.
    nameTextFieldHeight_.lock()->setConstant(50);
    nameTextFieldTopAnchor_.lock()->setConstant(20);
    forgotPasswordHeight_.lock()->setConstant(0);
    titleLabel_.lock()->setText("Sign Up");
    subTitleLabel_.lock()->setText("Create a new account");
    loginButton_.lock()->setTitle("Create Account", UIControlStateNormal);
    haveAccountLabel_.lock()->setText("Already have an account?");
    loginButtonSmall_.lock()->setTitle("Sign In", UIControlStateNormal);
    contentView_.lock()->setNeedsLayout();
    contentView_.lock()->layoutIfNeeded();
}

void LoginViewController::setupSignInLayout() {
    auto stack = tosSubscriptionStack_.lock();
    // The check keeps repeated calls from stacking up several constraints. The card's layout looks
    // for a height constraint with constant 0 on this stack and folds the stack when it finds one,
    // so the constant must stay exactly 0.
    if (!heightConstraint) {
        heightConstraint = NSLayoutConstraint::constraintWithItem(stack, NSLayoutAttributeHeight, NSLayoutRelationEqual,
                                                                  nullptr, NSLayoutAttributeNotAnAttribute, 1, 0);
        stack->addConstraint(heightConstraint);
    }
    // The reverse of the sign-up numbers: the name field and its gap drop to 0 and the
    // forgot-password button opens to 40. With the stack folded as well, the card shrinks from 626
    // to 532 points.
    nameTextFieldHeight_.lock()->setConstant(0);
    nameTextFieldTopAnchor_.lock()->setConstant(0);
    forgotPasswordHeight_.lock()->setConstant(40);
    titleLabel_.lock()->setText("Sign In");
    subTitleLabel_.lock()->setText("Sign In to your account");
    loginButton_.lock()->setTitle("Sign In", UIControlStateNormal);
    haveAccountLabel_.lock()->setText("Don\u2019t have an account?");
    loginButtonSmall_.lock()->setTitle("Sign Up", UIControlStateNormal);
    contentView_.lock()->setNeedsLayout();
    contentView_.lock()->layoutIfNeeded();
}

// Hidden stands for sign-in mode and shown for sign-up, so this method swaps the whole layout and
// not just the stack. It leaves isSignUp_ alone; the caller has to keep that flag in step.
void LoginViewController::setStackViewHidden(bool hidden) {
    tosSubscriptionStack_.lock()->setHidden(hidden);
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    UIView::animateWithDuration(0.25, [weak, hidden] {
        auto screen = weak.lock();
        if (!screen) return;
        if (hidden)
            screen->setupSignInLayout();
        else
            screen->setupSignUpLayout();
        // Laying out inside the animation block makes the new frames part of the animation. Done
        // outside it, the views would jump to their places.
        screen->view()->layoutIfNeeded();
    });
}

void LoginViewController::startLoader() {
    if (loaderView_) loaderView_->startLoader();
}

void LoginViewController::stopLoader() {
    if (loaderView_) loaderView_->stopLoader();
}

void LoginViewController::setMainButtonEnabled(bool enabled) { setFormButtonEnabled(*loginButton_.lock(), enabled); }

// ---- actions

void LoginViewController::loginLargeButtonTapped(const std::shared_ptr<UIControl>&) {
    // The loader starts before any check runs, so the early returns of both signUpWithEmail() and
    // signInWithEmail() have to stop it, either directly or when their alert is closed.
    UIButtonAnimate::pulsate(*loginButton_.lock());
    startLoader();
    if (isSignUp_)
        signUpWithEmail();
    else
        signInWithEmail();
}

void LoginViewController::loginSmallButtonTapped(const std::shared_ptr<UIControl>&) {
    UIButtonAnimate::pulsate(*loginButtonSmall_.lock());
    // The old mode is kept because it is also the answer for the stack: leaving sign-up (true)
    // hides the terms and mailing-list rows, and leaving sign-in (false) brings them back.
    const bool wasSignUp = isSignUp_;
    isSignUp_ = !isSignUp_;
    setStackViewHidden(wasSignUp);
}

void LoginViewController::agreeWithTermsOfServiceButtonTapped(const std::shared_ptr<UIControl>&) {
    auto box = tosCheckboxButton_.lock();
    // The box is flipped first and the flag copied from it, so the two cannot drift apart.
    // signUpWithEmail() reads the flag, not the box.
    box->setSelected(!box->isSelected());
    is_tos_agree_ = box->isSelected();
}

void LoginViewController::agreeWithEmailSubscriptionButtonTapped(const std::shared_ptr<UIControl>&) {
    auto box = subscribeCheckboxButton_.lock();
    box->setSelected(!box->isSelected());
    // The answer is kept in two forms that must change together: the text "Yes" or "No", which
    // also goes to the settings, and the bool that decides whether a new account is subscribed.
    emailSubscription_ = box->isSelected() ? "Yes" : "No";
    UserAuthSettings::instance().setEmailSubscription(emailSubscription_);
    is_email_subscription_ = box->isSelected();
}

void LoginViewController::termsOfUseButtonTapped(const std::shared_ptr<UIControl>&) {
    TermsOfUsePage::open(shared_from_this());
}

void LoginViewController::forgotPasswordButtonTapped(const std::shared_ptr<UIControl>&) {
    view()->endEditing(true);
    auto popup = ForgotPasswordView::create(view()->bounds(), auth_);
    view()->addSubview(popup);
    // The view tree holds the popup and this reference is weak, so closing the popup needs no
    // clean-up here. didSendPasswordResetSuccess() looks it up again when the answer arrives.
    forgotPasswordView_ = popup;
}

void LoginViewController::googleButtonTapped(const std::shared_ptr<UIControl>&) {
    UIButtonAnimate::pulsateView(googleContainerView_.lock());
    // Availability is checked before the loader starts, so the refusal path has no loader to stop.
    // The Apple button follows the same order.
    if (!GIDSignIn::sharedInstance().isAvailable()) return showProviderUnavailable("Google");
    startLoader();
    startSignInWithGoogleFlow();
}

void LoginViewController::appleButtonTapped(const std::shared_ptr<UIControl>&) {
    UIButtonAnimate::pulsateView(appleContainerView_.lock());
    if (!ASAuthorizationController::isAvailable()) return showProviderUnavailable("Apple");
    startLoader();
    appleSignIn_->startSignInWithAppleFlow();
}

void LoginViewController::showProviderUnavailable(const std::string& provider) {
    AccountLook::showOkAlert("Not Available", SignInMessages::providerUnavailableMessage(provider));
}

void LoginViewController::contentViewTapped() { doneToolbarTapped(); }

bool LoginViewController::shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&,
                                             const std::shared_ptr<UITouch>& touch) {
    // Climbs from the touched view to the root, because a touch may land on a part inside a
    // control. A tap on a button's title label, for example, meets the UIButton one step up and is
    // left to it. Without a touch the loop is skipped and the answer is true.
    for (auto view = touch ? touch->view() : nullptr; view; view = view->superview())
        if (std::dynamic_pointer_cast<UIControl>(view)) return false;
    return true;
}

void LoginViewController::doneToolbarTapped() {
    for (const auto& field : {nameTextField_.lock(), passwordTextField_.lock(), emailTextField_.lock()})
        if (field) field->resignFirstResponder();
}

// ---- fields

void LoginViewController::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    selectedTextField_ = textField;
}

void LoginViewController::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    fields().showLinesAfterEditing(textField, *emailErrorLabel_.lock(), passwordErrorLabel_.lock().get());
}

bool LoginViewController::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                        const std::string& string) {
    // The field asks before its text changes, so the judge gets the range and the replacement
    // rather than the finished text. An empty result refuses the edit and leaves the main button
    // as it was; otherwise the edit goes through and the value held becomes the button's enabled
    // state.
    auto enabled = fields().judgeEdit(isSignUp_, textField, range, string, [] {
        AccountLook::showOkAlert("Warning", "Only Alphabets are allowed in the text");
    });
    if (!enabled) return false;
    setMainButtonEnabled(*enabled);
    return true;
}

bool LoginViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    fields().passwordEndedOnReturn(textField);
    return true;
}

// Locks the outlets anew on each call, so the result holds the fields strongly only for as long as
// the caller keeps it.
AccountFormFields LoginViewController::fields() const {
    return {nameTextField_.lock(), emailTextField_.lock(), passwordTextField_.lock()};
}

// ---- e-mail sign-up and sign-in

void LoginViewController::signUpWithEmail() {
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    if (!is_tos_agree_) {
        // The loader keeps running behind the alert and stops when the alert's closure runs.
        AccountLook::showOkAlert("Alert", "Agree to the terms and conditions", [weak] {
            if (auto screen = weak.lock()) screen->stopLoader();
        });
        return;
    }
    const std::string name = nameTextField_.lock()->text();
    const std::string email = emailTextField_.lock()->text();
    const std::string password = passwordTextField_.lock()->text();
    const auto problem = keepSignUpAndCheck(name, email, password, emailSubscription_, is_email_subscription_);
    // One result drives both labels. A bad e-mail shows the first label and returns before the
    // password label is touched; a short password hides the first and shows the second; with
    // neither problem both end up hidden.
    emailErrorLabel_.lock()->setHidden(problem != SignUpProblem::InvalidEmail);
    if (problem == SignUpProblem::InvalidEmail) {
        stopLoader();
        return;
    }
    passwordErrorLabel_.lock()->setHidden(problem != SignUpProblem::ShortPassword);
    if (problem == SignUpProblem::ShortPassword) {
        stopLoader();
        return;
    }
    // The mailing list hears of the account only once it exists (didSignUpWithSuccess).
    subscribeAfterSignUp_ = is_email_subscription_;
    // The name is copied now because the field can still be edited while the request runs. Both
    // pending values are set before createUser(), so they are ready whenever the success call
    // comes.
    pendingSubscriptionName_ = name;
    startLoader();
    auth_->createUser(email, password, [weak](bool) {
        if (auto screen = weak.lock()) screen->stopLoader();
    });
}

void LoginViewController::signInWithEmail() {
    doneToolbarTapped();
    const std::string email = emailTextField_.lock()->text();
    const std::string password = passwordTextField_.lock()->text();
    // Unlike sign-up, only the form of the address and a non-empty password are checked here.
    // Whether the pair is right is left to the service, whose refusal arrives in
    // didSignInWithError().
    if (!ZVStringUtils::validateEmailWithString(email)) {
        stopLoader();
        emailErrorLabel_.lock()->setHidden(false);
        return;
    }
    if (password.empty()) {
        stopLoader();
        return;
    }
    startLoader();
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    auth_->signIn(email, password, [weak](bool success) {
        if (auto screen = weak.lock()) screen->stopLoader();
        SystemLog::write(std::string("SignIn success :") + (success ? "True" : "False"));
    });
}

void LoginViewController::subscribeNewAccount() {
    if (!subscribeAfterSignUp_) return;
    // The flag is cleared before the request goes out, so one sign-up leads to at most one
    // subscription even if success is reported twice.
    subscribeAfterSignUp_ = false;
    userEmailSubs_->subscribeNewAccount(pendingSubscriptionName_, [](bool success, std::shared_ptr<NSError> error) {
        // The alert is limited to a failure that brings no error object. The closure captures
        // nothing of the screen, so it can run after the screen is gone.
        if (!success && !error)
            AccountLook::showOkAlert(
                "Subscription Failed",
                "We couldn't subscribe you to the list. Please check your email address and try again.");
    });
}

// ---- Google and Apple

void LoginViewController::startSignInWithGoogleFlow() { startGoogleSignInFlow(shared_from_this(), auth_); }

void LoginViewController::didSignInAppleWithUser(const std::shared_ptr<ASAuthorization>& authorization,
                                                 const std::string& rawNonce) {
    auth_->signInWithApple(authorization, rawNonce);
}

// ---- results

void LoginViewController::didSignUpWithSuccess() {
    FIRAnalytics::logEventWithName("Login_SignUp_Success");
    startLoader();
    subscribeNewAccount();
    if (authorize_) authorize_->sendEmailVerificationWithCompletion([](bool, std::shared_ptr<NSError>) {});
}

void LoginViewController::didSignUpWithError(long code) {
    // Drops the waiting subscription, since no account came of this attempt.
    subscribeAfterSignUp_ = false;
    FIRAnalytics::logEventWithName("Login_SignUp_Failed");
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    AccountLook::showOkAlert("Warning", SignInMessages::signUpMessage(code), [weak] {
        if (auto screen = weak.lock()) screen->stopLoader();
    });
}

void LoginViewController::didSignInWithSuccess() {
    stopLoader();
    FIRAnalytics::logEventWithName("Login_SignIn_Success");
    auth_->reloadUser();
    auth_->saveUserSignInStatus();
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    // Closing is put off to a later turn of the main queue, after the current call has returned.
    // If the screen is released before then, the block does nothing. The delegate hears of it
    // before the dismissal starts.
    dispatch_async_main([weak] {
        auto screen = weak.lock();
        if (!screen) return;
        if (auto delegate = screen->loginVcDelegate_.lock()) delegate->didDismissViewController();
        screen->dismissViewControllerAnimated(true, nullptr);
    });
}

void LoginViewController::didSignInWithError(long code) {
    FIRAnalytics::logEventWithName("Login_SignIn_Failed");
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    AccountLook::showOkAlert("Warning", SignInMessages::signInMessage(code), [weak] {
        if (auto screen = weak.lock()) screen->stopLoader();
    });
}

void LoginViewController::didSendPasswordResetSuccess() {
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    AccountLook::showOkAlert("Email Sent", SignInMessages::passwordResetSentMessage(), [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->stopLoader();
        // The popup may have been closed while the mail was being sent. It moves to the code step
        // only if it still exists and is still in a view tree; a popup kept alive elsewhere but
        // already removed is left alone.
        if (auto popup = screen->forgotPasswordView_.lock(); popup && popup->superview()) popup->showCodeStep();
    });
}

void LoginViewController::didSendPasswordResetError(long code) {
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    AccountLook::showOkAlert("Warning", SignInMessages::passwordResetMessage(code), [weak] {
        if (auto screen = weak.lock()) screen->stopLoader();
    });
}
