/*
 * Runs the e-mail sign-in and sign-up popups on one shared base that makes their fields, error
 * lines and buttons and keeps the card clear of the keyboard. Each form lays out its card, stores
 * weak pointers to the controls, hands the card to build and only then starts watching the
 * keyboard. Edits and returns pass through fields() to the shared form rules, while the main
 * button checks the entries and calls the authentication service with the loader running. Service
 * answers reach the popup through weak pointers, since it may have closed meanwhile.
 */
#include "account/screens/EmailSignInPopups.h"

#include <any>

#include "account/profile/UserAuthSettings.h"
#include "account/screens/AccountForm.h"
#include "account/screens/AccountLook.h"
#include "account/screens/TermsOfUsePage.h"
#include "account/screens/ForgotPasswordView.h"
#include "account/services/MailChimp.h"
#include "account/services/ZVFIRAuthentication.h"
#include "catalog/screens/CatalogLook.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kFieldHeight = 46;
constexpr CGFloat kSide = 20;
}  // namespace

// ---- shared

EmailFormPopup::EmailFormPopup(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth)
    : AccountPopup(frame, std::move(auth)) {}

// Makes a rounded field 20 points in from each side of the card. The card must already have its
// width, because nothing is laid out again later.
std::shared_ptr<UITextField> EmailFormPopup::addField(UIView& card, CGFloat y, const std::string& placeholder) {
    const CGFloat width = card.frame().size.width - 2 * kSide;
    auto field = std::make_shared<UITextField>(CGRectMake(kSide, y, width, kFieldHeight));
    field->setFont(CatalogLook::avenirMedium(16));
    field->setTextColor(UIColor::whiteColor());
    field->setBackgroundColor(UIColor::colorWithWhite(1, 0.12));
    field->layer()->setCornerRadius(0.33 * kFieldHeight);
    // An empty view on the left insets the text by 15 points.
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 15, 15)));
    field->setLeftViewMode(UITextFieldViewModeAlways);
    field->setPlaceholder(placeholder);
    NSAttributes white;
    white[NSForegroundColorAttributeName] = UIColor::colorWithWhite(1, 0.7);
    field->setAttributedPlaceholder(std::make_shared<NSAttributedString>(placeholder, white));
    // shared_from_this gives a view pointer, and the delegate interface is a separate base, so a
    // dynamic cast is needed to cross over; it yields null for a class without that interface.
    field->setDelegate(std::dynamic_pointer_cast<UITextFieldDelegate>(shared_from_this()));
    card.addSubview(field);
    return field;
}

// The line starts 35 points in, level with the text inside the field above it. The forms place it
// 2 points under that field: a field at 70 with height 46 ends at 116 and its line is at 118.
std::shared_ptr<UILabel> EmailFormPopup::addErrorLine(UIView& card, CGFloat y, const std::string& text) {
    auto label = CatalogLook::label(CGRectMake(kSide + 15, y, card.frame().size.width - 2 * kSide, 16), text,
                                    CatalogLook::avenirMedium(12), AppConstants::app_textfield_border_color_yellow(),
                                    NSTextAlignment::Left);
    label->setHidden(true);
    card.addSubview(label);
    return label;
}

std::shared_ptr<UIButton> EmailFormPopup::addMainButton(UIView& card, CGFloat y, const std::string& title) {
    auto button = std::make_shared<UIButton>(CGRectMake(kSide, y, card.frame().size.width - 2 * kSide, kFieldHeight));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(CatalogLook::avenirHeavy(17));
    button->layer()->setCornerRadius(0.33 * kFieldHeight);
    button->layer()->setBorderColor(AppConstants::app_textfield_border_color_yellow());
    button->layer()->setBorderWidth(0.66);
    card.addSubview(button);
    return button;
}

// Must follow build, because the constraint refers to the card and the backdrop. Its constant
// holds the room needed below the card, and placeCard turns that into a frame.
void EmailFormPopup::setKeyboardObservation() {
    popupViewBottomConstraint_ = NSLayoutConstraint::constraintWithItem(
        popupView_.lock(), NSLayoutAttributeBottom, NSLayoutRelationEqual, bgView_, NSLayoutAttributeBottom, 1, 0);
    auto weak = weakSelf<EmailFormPopup>();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(weak, UIKeyboardWillShowNotification, [weak](const NSNotification& note) {
        auto popup = weak.lock();
        // A notification without an end frame, or with a value of another type, is ignored:
        // any_cast on a pointer gives null instead of throwing.
        auto found = note.userInfo.find(UIKeyboardFrameEndUserInfoKey);
        if (!popup || found == note.userInfo.end()) return;
        if (const auto* frame = std::any_cast<CGRect>(&found->second))
            popup->keyboardDidShowNotification(frame->size.height);
    });
    center.addObserver(weak, UIKeyboardWillHideNotification, [weak](const NSNotification&) {
        if (auto popup = weak.lock()) popup->keyboardWillHideNotification();
    });
}

// Starts from popupViewFrame_ each time, so moves never add up. In a window 667 points high a
// 330-point card rests at 168.5; with a constant of 260 its top may be no lower than 667 - 260 -
// 330 = 77, so it moves there, and with 0 the limit is 337 and it returns to 168.5.
void EmailFormPopup::placeCard() {
    auto card = popupView_.lock();
    if (!card) return;
    CGRect frame = popupViewFrame_;
    // The card's bottom stays the constraint's height above the window's bottom.
    const CGFloat highest = bounds().size.height - popupViewBottomConstraint_->constant() - frame.size.height;
    frame.origin.y = std::min(frame.origin.y, highest);
    card->setFrame(frame);
}

// Only the first show after a hide is acted on; didShowKeyboard_ blocks the rest until
// keyboardWillHideNotification clears it.
void EmailFormPopup::keyboardDidShowNotification(CGFloat keyboardHeight) {
    if (didShowKeyboard_) return;
    didShowKeyboard_ = true;
    popupViewBottomConstraint_->setConstant(keyboardRoom(keyboardHeight));
    SystemLog::write(stringWithFormat("Popup view bottom constraint %f", popupViewBottomConstraint_->constant()));
    auto weak = weakSelf<EmailFormPopup>();
    UIView::animateWithDuration(0.25, [weak] {
        if (auto popup = weak.lock()) popup->placeCard();
    });
}

// The constant goes back to 0 before placeCard runs, since placeCard reads it to find the resting
// place.
void EmailFormPopup::keyboardWillHideNotification() {
    popupViewBottomConstraint_->setConstant(0);
    didShowKeyboard_ = false;
    SystemLog::write(stringWithFormat("Popup view bottom constraint %f", 0.0));
    auto weak = weakSelf<EmailFormPopup>();
    UIView::animateWithDuration(0.25, [weak] {
        if (auto popup = weak.lock()) popup->placeCard();
    });
}

// The title keeps 80 points free on both sides, which clears the Cancel button ending at 80 and
// leaves the title centred on the card.
void EmailFormPopup::addHeader(UIView& card, const std::string& title) {
    const CGFloat width = card.frame().size.width;
    auto close = CatalogLook::barButton(CGRectMake(10, 10, 70, 40), "Cancel");
    close->setAnswersEscape();
    close->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    auto weak = weakSelf<EmailFormPopup>();
    close->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto popup = weak.lock()) popup->closeBtnTapped();
    });
    card.addSubview(close);
    card.addSubview(CatalogLook::label(CGRectMake(80, 10, width - 160, 40), title, CatalogLook::avenirHeavy(18),
                                       UIColor::whiteColor(), NSTextAlignment::Center));
}

// Locks the weak members for the length of one call. The sign-in form makes no name field, so that
// entry is null there.
AccountFormFields EmailFormPopup::fields() const {
    return {nameTextField_.lock(), emailTextField_.lock(), passwordTextField_.lock()};
}

// Calls doneToolbarTapped before the shared closing animation begins, for every way of closing
// that comes through here.
void EmailFormPopup::closeView() {
    doneToolbarTapped();
    AccountPopup::closeView();
}

// ---- sign-in

std::shared_ptr<SignInWithEmailView> SignInWithEmailView::create(CGRect frame,
                                                                 std::shared_ptr<ZVFIRAuthentication> auth,
                                                                 std::shared_ptr<void>) {
    // The form is built after construction because its wiring takes weak pointers from
    // shared_from_this.
    auto view = std::make_shared<SignInWithEmailView>(frame, std::move(auth));
    view->buildForm();
    return view;
}

// The card is 30 points narrower than the window, matching the 15-point sides that build gives it:
// 345 in a window 375 wide, with fields of 305. Its origin is left at zero, as build centres it.
void SignInWithEmailView::buildForm() {
    const CGFloat width = bounds().size.width - 30;
    auto card = std::make_shared<UIView>(CGRectMake(0, 0, width, 330));
    card->setBackgroundColor(AppConstants::app_theme_color_dark());
    auto wire = wiring<SignInWithEmailView>();
    addHeader(*card, "Sign In with Email");
    auto email = addField(*card, 70, "Email");
    email->setKeyboardType(UIKeyboardTypeEmailAddress);
    email->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    auto emailError = addErrorLine(*card, 118, "Please enter a valid email address");
    auto password = addField(*card, 140, "Password");
    password->setSecureTextEntry(true);
    auto forgot = std::make_shared<UIButton>(CGRectMake(width - 20 - 160, 192, 160, 30));
    forgot->setTitle("Forgot password?", UIControlStateNormal);
    forgot->setTitleColor(AppConstants::app_textfield_border_color_yellow(), UIControlStateNormal);
    forgot->titleLabel()->setFont(CatalogLook::avenirMedium(14));
    wire(*forgot, &SignInWithEmailView::forgotPassBtnTapped);
    card->addSubview(forgot);
    auto button = addMainButton(*card, 250, "Sign In");
    wire(*button, &SignInWithEmailView::signinBtnTapped);

    // The card owns these controls; the members only observe them, so the code that locks them
    // relies on the card being alive.
    emailTextField_ = email;
    passwordTextField_ = password;
    emailErrLbl_ = emailError;
    signInWithEmailBtn_ = button;
    forgotPasswordBtn_ = forgot;
    build(card);
    setKeyboardObservation();
}

// The null stands for the password line, which this form does not have.
void SignInWithEmailView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    fields().showLinesAfterEditing(textField, *emailErrLbl_.lock(), nullptr);
}

// An empty result refuses the edit; a result holding either true or false accepts it.
bool SignInWithEmailView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                        const std::string& string) {
    // The button stays enabled here: only the password's own rules apply.
    return fields().judgeEdit(false, textField, range, string, nullptr).has_value();
}

// Return in the password field signs in just as the button does.
bool SignInWithEmailView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    if (fields().passwordEndedOnReturn(textField)) signinBtnTapped();
    return true;
}

// The loader starts before the checks, so each early return has to stop it.
void SignInWithEmailView::signinBtnTapped() {
    startLoader();
    doneToolbarTapped();
    const std::string email = emailTextField_.lock()->text();
    const std::string password = passwordTextField_.lock()->text();
    if (!ZVStringUtils::validateEmailWithString(email)) {
        emailErrLbl_.lock()->setHidden(false);
        stopLoader();
        return;
    }
    // An empty password is not sent to the service.
    if (password.empty() || email.empty()) {
        stopLoader();
        return;
    }
    auto weak = weakSelf<SignInWithEmailView>();
    // The outcome is logged even if the popup has gone. Neither outcome closes the popup from
    // here.
    auth_->signIn(email, password, [weak](bool success) {
        if (auto popup = weak.lock()) popup->stopLoader();
        SystemLog::write(std::string("SignIn success :") + (success ? "True" : "False"));
    });
}

// The new view is a child of the backdrop, so it takes the backdrop's bounds, not its frame, and
// being added last it covers the card.
void SignInWithEmailView::forgotPassBtnTapped() {
    bgView_->addSubview(ForgotPasswordView::create(bgView_->bounds(), auth_));
}

// ---- sign-up

std::shared_ptr<SignUpWithEmailView> SignUpWithEmailView::create(CGRect frame,
                                                                 std::shared_ptr<ZVFIRAuthentication> auth,
                                                                 std::shared_ptr<void>) {
    auto view = std::make_shared<SignUpWithEmailView>(frame, std::move(auth));
    view->buildForm();
    return view;
}

// Follows the same order as the sign-in form: controls first, then the members, build and the
// keyboard. The Sign Up button is disabled last, because that call reaches it through signUpBtn_,
// which must be set by then.
void SignUpWithEmailView::buildForm() {
    const CGFloat width = bounds().size.width - 30;
    auto card = std::make_shared<UIView>(CGRectMake(0, 0, width, 420));
    card->setBackgroundColor(AppConstants::app_theme_color_dark());
    auto wire = wiring<SignUpWithEmailView>();
    addHeader(*card, "Sign Up with Email");
    auto name = addField(*card, 65, "Name");
    name->setAutocapitalizationType(UITextAutocapitalizationTypeWords);
    auto email = addField(*card, 125, "Email");
    email->setKeyboardType(UIKeyboardTypeEmailAddress);
    email->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    auto emailError = addErrorLine(*card, 173, "Please enter a valid email address");
    auto password = addField(*card, 195, "Password");
    password->setSecureTextEntry(true);
    auto passwordError = addErrorLine(*card, 243, "The password must be 6 characters long or more");

    // Adds a box with its text 8 points to the right. The label is 30 points high and starts 3
    // above the 24-point box, so both are centred at y + 12.
    auto row = [&](CGFloat y, const std::string& text, void (SignUpWithEmailView::*action)()) {
        auto box = AccountLook::checkBox(CGRectMake(kSide, y, 24, 24), true, UIColor::whiteColor());
        wire(*box, action);
        card->addSubview(box);
        card->addSubview(CatalogLook::label(CGRectMake(kSide + 32, y - 3, width - 2 * kSide - 32, 30), text,
                                            CatalogLook::avenirMedium(13), UIColor::whiteColor(),
                                            NSTextAlignment::Left));
        return box;
    };
    auto tos = row(268, "I agree to the", &SignUpWithEmailView::agreeTosBtnTapped);
    // The link uses the label's own left edge, top and height: 20 + 32 = 52, 268 - 3 = 265 and 30.
    auto terms = AccountLook::termsLink(kSide + 32, 265, 30, "I agree to the",
                                        AppConstants::app_textfield_border_color_yellow());
    wire(*terms, &SignUpWithEmailView::tosBtnTapped);
    card->addSubview(terms);
    auto subscribe = row(302, "Send me feature announcements and updates",
                         &SignUpWithEmailView::emailSubscriptionBtnTapped);
    auto button = addMainButton(*card, 350, "Sign Up");
    wire(*button, &SignUpWithEmailView::signupBtnTapped);

    nameTextField_ = name;
    emailTextField_ = email;
    passwordTextField_ = password;
    emailErrLbl_ = emailError;
    passwordErrLbl_ = passwordError;
    tosBtn_ = tos;
    subscribeBtn_ = subscribe;
    signUpBtn_ = button;
    userEmailSubs_ = std::make_shared<UserEmailSubscription>();
    build(card);
    setKeyboardObservation();
    setSignUpButtonEnabled(false);
}

void SignUpWithEmailView::setSignUpButtonEnabled(bool enabled) { setFormButtonEnabled(*signUpBtn_.lock(), enabled); }

// An alert can only be presented from a controller whose view is in a window. If the parent has
// gone or is off screen, the system alert carries the same text instead.
void SignUpWithEmailView::present(const std::string& title, const std::string& message) {
    auto parent = parentVc_.lock();
    if (!parent || !parent->view() || !parent->view()->window()) {
        AccountLook::showSystemAlert(title, message, "Ok");
        return;
    }
    auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    parent->presentViewController(alert, true, nullptr);
}

// Reached through the callback that shouldChangeCharactersInRange passes to judgeEdit.
void SignUpWithEmailView::warningAlert() { AccountLook::showSystemAlert("Warning", "Only Alphabets are allowed in the text", "Ok"); }

void SignUpWithEmailView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    fields().showLinesAfterEditing(textField, *emailErrLbl_.lock(), passwordErrLbl_.lock().get());
}

// The result carries two answers: whether it holds a value decides if the edit goes in, and the
// value decides if the button is enabled. A result holding false therefore accepts the edit and
// disables the button.
bool SignUpWithEmailView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                        const std::string& string) {
    auto weak = weakSelf<SignUpWithEmailView>();
    auto enabled = fields().judgeEdit(true, textField, range, string, [weak] {
        if (auto popup = weak.lock()) popup->warningAlert();
    });
    if (!enabled) return false;
    setSignUpButtonEnabled(*enabled);
    return true;
}

// The result is ignored, unlike in the sign-in form, so return never creates an account; that
// takes a tap on the button.
bool SignUpWithEmailView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    fields().passwordEndedOnReturn(textField);
    return true;
}

// The box is flipped first and the flag copied from it, so the two agree after each tap.
void SignUpWithEmailView::agreeTosBtnTapped() {
    auto box = tosBtn_.lock();
    box->setSelected(!box->isSelected());
    is_tos_agree_ = box->isSelected();
}

// The choice is held twice, as text for the settings and as a flag for sign-up, and both follow
// the box. The settings are updated on the tap itself, before any account exists.
void SignUpWithEmailView::emailSubscriptionBtnTapped() {
    auto box = subscribeBtn_.lock();
    box->setSelected(!box->isSelected());
    emailSubscription_ = box->isSelected() ? "Yes" : "No";
    UserAuthSettings::instance().setEmailSubscription(emailSubscription_);
    is_email_subscription_ = box->isSelected();
}

void SignUpWithEmailView::tosBtnTapped() { TermsOfUsePage::open(parentVc_.lock()); }

// Agreement to the terms is checked before the entries are read, so without it nothing goes to
// keepSignUpAndCheck or to the service.
void SignUpWithEmailView::signupBtnTapped() {
    startLoader();
    doneToolbarTapped();
    if (!is_tos_agree_) {
        stopLoader();
        present("", "Agree to the terms and conditions");
        return;
    }
    const std::string name = nameTextField_.lock()->text();
    const std::string email = emailTextField_.lock()->text();
    const std::string password = passwordTextField_.lock()->text();
    const auto problem = keepSignUpAndCheck(name, email, password, emailSubscription_, is_email_subscription_);
    // InvalidEmail shows the e-mail line, and any other problem shows the password line.
    if (problem != SignUpProblem::None) {
        (problem == SignUpProblem::InvalidEmail ? emailErrLbl_ : passwordErrLbl_).lock()->setHidden(false);
        stopLoader();
        return;
    }
    auto weak = weakSelf<SignUpWithEmailView>();
    // Copied now, so that a tap on the box while the request is out does not change what this
    // sign-up does.
    const bool subscribe = is_email_subscription_;
    auth_->createUser(email, password, [weak, name, subscribe](bool created) {
        auto popup = weak.lock();
        if (!popup) return;
        // The mailing list hears of the account only once it exists, with its own e-mail.
        if (created && subscribe) {
            // The popup begins closing before the mailing list has answered, so the callback keeps
            // the subscription object alive itself and holds the popup only weakly.
            auto subscription = popup->userEmailSubs_;
            subscription->subscribeNewAccount(name, [weak, subscription](bool ok, std::shared_ptr<NSError> error) {
                // Only a refusal that comes without an error is reported from here. If the popup
                // has gone by then, the same message appears as a system alert.
                if (ok || error) return;
                if (auto p = weak.lock())
                    p->present("Subscription Failed",
                               "We couldn't subscribe you to the list. Please check your email address and try again.");
                else
                    AccountLook::showSystemAlert(
                        "Subscription Failed",
                        "We couldn't subscribe you to the list. Please check your email address and try again.", "Ok");
            });
        }
        // Runs for either answer from createUser, without waiting for the subscription.
        popup->closeView();
    });
}
