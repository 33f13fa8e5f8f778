/*
 * Runs a password reset in two steps on a single card: the first asks the service to mail a code,
 * the second sends that code back with a new password. Both steps are built at once in the same
 * area of the card, and switching steps only changes which views are hidden. Building needs shared
 * ownership of the popup, so it happens in create, before the opening animation that relies on the
 * finished card. Button, toolbar and service callbacks hold the popup weakly and do nothing to it
 * once it is gone.
 */
#include "account/screens/ForgotPasswordView.h"

#include <functional>
#include <string>

#include "account/screens/AccountForm.h"
#include "account/screens/AccountLook.h"
#include "account/services/SignInFormRules.h"
#include "account/services/SignInMessages.h"
#include "account/services/ZVFIRAuthentication.h"
#include "catalog/screens/CatalogLook.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UTF16Text.h"
#include "platform/ui/UIViewAnimationOptions.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kCardHeight = 290;

// Sets the whole group alike and skips views that no longer exist. Error labels are in the groups
// too, so showing a group also shows its warning unless the caller hides it again.
void showAll(const std::vector<std::weak_ptr<UIView>>& views, bool shown) {
    for (const auto& view : views)
        if (auto v = view.lock()) v->setHidden(!shown);
}

// The card's filled, round-ended button.
std::shared_ptr<UIButton> cardButton(CGRect frame, const std::string& title, std::function<void()> tapped) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(CatalogLook::avenirHeavy(16));
    button->setBackgroundColor(AppConstants::sign_in_button_color());
    // Half the height makes the ends semicircles: a 46-point button gets a radius of 23.
    button->layer()->setCornerRadius(frame.size.height / 2);
    button->addTarget(UIControlEventTouchUpInside,
                      [tapped = std::move(tapped)](const std::shared_ptr<UIControl>&) { tapped(); });
    return button;
}
}  // namespace

std::shared_ptr<ForgotPasswordView> ForgotPasswordView::create(CGRect frame,
                                                               std::shared_ptr<ZVFIRAuthentication> auth) {
    // build calls shared_from_this, which fails inside a constructor, so it has to wait until
    // make_shared has returned. The callbacks made there are weak, so the caller must keep the
    // returned pointer or put the view into a hierarchy.
    auto view = std::make_shared<ForgotPasswordView>(Token{}, frame, std::move(auth));
    view->build();
    view->openInAnimation();
    return view;
}

ForgotPasswordView::ForgotPasswordView(Token, CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth)
    : UIView(frame), auth_(std::move(auth)) {
    setBackgroundColor(UIColor::clearColor());
}

// Valid only once a shared_ptr owns the popup. Handlers stored in the popup's own subviews capture
// this weak form, since a strong one would make a cycle and keep the popup alive.
std::weak_ptr<ForgotPasswordView> ForgotPasswordView::weakSelf() {
    return std::static_pointer_cast<ForgotPasswordView>(shared_from_this());
}

void ForgotPasswordView::build() {
    auto weak = weakSelf();
    bgView_ = std::make_shared<UIView>(bounds());
    addSubview(bgView_);
    const CGFloat width = bounds().size.width - 30;
    // The card is centred with 15 points free at each side. On a 375 by 640 screen it is 345 wide
    // and starts at y = (640 - 290) / 2 = 175.
    auto card = std::make_shared<UIView>(
        CGRectMake(15, (bounds().size.height - kCardHeight) / 2, width, kCardHeight));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(10);
    bgView_->addSubview(card);

    auto back = CatalogLook::barButton(CGRectMake(5, 5, 60, 40), "Back");
    back->setAnswersEscape();
    back->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto popup = weak.lock()) popup->backBtnTapped();
    });
    card->addSubview(back);
    // The title leaves 70 points free at both ends, so it stays centred on the card and clear of
    // the Back button, which ends at 65.
    card->addSubview(CatalogLook::label(CGRectMake(70, 5, width - 140, 40), "Forgot Password",
                                        CatalogLook::avenirHeavy(18), AppConstants::app_navBar_title_color(),
                                        NSTextAlignment::Center));
    auto hint = CatalogLook::label(CGRectMake(20, 50, width - 40, 40),
                                   "Enter the email of your account and we will send you an email to reset the password.",
                                   CatalogLook::avenirMedium(13), AppConstants::app_tablecell_detail_text_color(),
                                   NSTextAlignment::Center);
    hint->setNumberOfLines(0);
    card->addSubview(hint);

    auto email = AccountLook::inputField(CGRectMake(20, 100, width - 40, 46), "Email");
    email->setKeyboardType(UIKeyboardTypeEmailAddress);
    email->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    email->layer()->setBorderColor(AppConstants::app_textfield_border_color());
    email->layer()->setBorderWidth(0.66);
    email->layer()->setCornerRadius(0.33 * 46);
    email->setDelegate(std::static_pointer_cast<ForgotPasswordView>(shared_from_this()));
    email->setInputAccessoryView(CatalogLook::keyboardBar("Done", [weak] {
        if (auto popup = weak.lock()) popup->doneToolbarTapped();
    }));
    card->addSubview(email);
    // Fits in the gap between the field, which ends at 146, and the button, which starts at 180,
    // so showing the warning moves nothing.
    auto error = CatalogLook::label(CGRectMake(35, 148, width - 55, 16), "Please enter a valid email address",
                                    CatalogLook::avenirMedium(12), AccountLook::errorColor(), NSTextAlignment::Left);
    error->setHidden(true);
    card->addSubview(error);

    auto reset = cardButton(CGRectMake(20, 180, width - 40, 46), "Reset Password", [weak] {
        if (auto popup = weak.lock()) popup->resetPassBtnTapped();
    });
    card->addSubview(reset);
    // A person back with the mail's code comes here again: the second step is one tap away.
    auto enterCode = CatalogLook::barButton(CGRectMake(20, 240, width - 40, 30), "Enter Code");
    enterCode->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    enterCode->titleLabel()->setFont(CatalogLook::avenirMedium(15));
    enterCode->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto popup = weak.lock()) popup->showCodeStep();
    });
    card->addSubview(enterCode);

    popupView_ = card;
    // The resting place of the card, which openInAnimation uses as its target after moving the
    // card off screen.
    popupViewFrame_ = card->frame();
    emailTextField_ = email;
    emailErrLbl_ = error;
    resetBtn_ = reset;
    enterCodeBtn_ = enterCode;
    // Back and the title are left out of both groups, so they stay visible in either step.
    emailStep_ = {hint, email, error, reset, enterCode};
    // Has to come before the hiding below, because it fills codeStep_.
    buildCodeStep(*card, width);
    showAll(codeStep_, false);
}

void ForgotPasswordView::buildCodeStep(UIView& card, CGFloat width) {
    auto weak = weakSelf();
    auto self = std::static_pointer_cast<ForgotPasswordView>(shared_from_this());
    auto hint = CatalogLook::label(CGRectMake(20, 50, width - 40, 40),
                                   "Enter the code from the email and your new password.",
                                   CatalogLook::avenirMedium(13), AppConstants::app_tablecell_detail_text_color(),
                                   NSTextAlignment::Center);
    hint->setNumberOfLines(0);
    card.addSubview(hint);
    // This helper captures by reference because it runs only within this function. The Done
    // handler inside it outlives the call and therefore copies the weak pointer.
    auto field = [&](CGFloat y, const std::string& placeholder) {
        auto f = AccountLook::inputField(CGRectMake(20, y, width - 40, 46), placeholder);
        f->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
        f->layer()->setBorderColor(AppConstants::app_textfield_border_color());
        f->layer()->setBorderWidth(0.66);
        f->layer()->setCornerRadius(0.33 * 46);
        f->setDelegate(self);
        f->setInputAccessoryView(CatalogLook::keyboardBar("Done", [weak] {
            if (auto popup = weak.lock()) popup->doneToolbarTapped();
        }));
        card.addSubview(f);
        return f;
    };
    auto code = field(100, "Code");
    // Replaces the setting that field() has just made, so it must follow that call.
    code->setAutocapitalizationType(UITextAutocapitalizationTypeAllCharacters);
    code->setKeyboardType(UIKeyboardTypeASCIICapable);
    code->setReturnKeyType(UIReturnKeyNext);
    auto password = field(156, "New password");
    password->setSecureTextEntry(true);
    password->setReturnKeyType(UIReturnKeyDone);
    auto error = CatalogLook::label(CGRectMake(35, 204, width - 55, 16), "The password must be 6 characters long or more",
                                    CatalogLook::avenirMedium(12), AccountLook::errorColor(), NSTextAlignment::Left);
    error->setHidden(true);
    card.addSubview(error);
    // The second step stacks its rows at 100, 156, 204 and 232; this button ends at 278, inside
    // the 290-point card.
    auto set = cardButton(CGRectMake(20, 232, width - 40, 46), "Set Password", [weak] {
        if (auto popup = weak.lock()) popup->setPasswordBtnTapped();
    });
    // Nothing to set until both are typed: a second click of the double click
    // that opened this step lands here, and must not warn of a password never typed.
    setFormButtonEnabled(*set, false);
    card.addSubview(set);

    codeTextField_ = code;
    newPasswordTextField_ = password;
    newPasswordErrLbl_ = error;
    setPasswordBtn_ = set;
    codeStep_ = {hint, code, password, error, set};
}

// Editing ends first, so the keyboard is not left serving a field that is about to be hidden.
// Nothing here returns to the first step: Back closes the popup.
void ForgotPasswordView::showCodeStep() {
    doneToolbarTapped();
    showAll(emailStep_, false);
    showAll(codeStep_, true);
    // The call above has just revealed this label with the rest of its group, before any password
    // was checked.
    if (auto error = newPasswordErrLbl_.lock()) error->setHidden(true);
}

// Needs a finished build, since the card and background are used without a null test. The card
// starts with its left edge at the background's right edge, for example at x = 375, and slides to
// x = 15.
void ForgotPasswordView::openInAnimation() {
    auto card = popupView_.lock();
    CGRect start = popupViewFrame_;
    start.origin.x = bgView_->bounds().size.width;
    card->setFrame(start);
    bgView_->setBackgroundColor(UIColor::clearColor());
    // Local copies let the animation work without capturing the popup itself.
    auto bg = bgView_;
    const CGRect target = popupViewFrame_;
    UIView::animateWithDuration(0.5, 0, 0.8, 0.8, UIViewAnimationOptionCurveLinear, [bg, card, target] {
        bg->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
        card->setAlpha(1);
        card->setFrame(target);
    }, nullptr);
}

void ForgotPasswordView::closeView() {
    auto card = popupView_.lock();
    auto bg = bgView_;
    CGRect away = card->frame();
    away.origin.x = bg->bounds().size.width;
    // Removal waits for the slide to finish, as removing the popup at once would cut the animation
    // off. The completion ignores its flag, so an interrupted slide still removes the popup.
    std::weak_ptr<UIView> weak = shared_from_this();
    UIView::animateWithDuration(0.5, 0.1, 1.0, 1.0, UIViewAnimationOptionCurveLinear, [bg, card, away] {
        bg->setBackgroundColor(UIColor::clearColor());
        card->setFrame(away);
    }, [weak](bool) {
        if (auto popup = weak.lock()) popup->removeFromSuperview();
    });
}

void ForgotPasswordView::doneToolbarTapped() {
    // Asks each field in turn instead of tracking which one has the focus; fields not built yet
    // are skipped.
    for (const auto& field : {emailTextField_.lock(), codeTextField_.lock(), newPasswordTextField_.lock()})
        if (field) field->resignFirstResponder();
}

// Runs before the field takes the edit, so the coming text is worked out from the old text, the
// range and the replacement. NSRange counts UTF-16 units, which is why plain string indexes would
// not do for non-ASCII text.
bool ForgotPasswordView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                       const std::string& string) {
    // A warning goes as soon as what is typed meets its rule; it comes back
    // only with the next tap of the button.
    const std::string text = UTF16Text::replacing(textField->text(), range, string);
    auto code = codeTextField_.lock();
    auto password = newPasswordTextField_.lock();
    if (textField == code || textField == password) {
        // The edited field counts with its coming text and the other with its stored text. With
        // "AB12" as the code, typing the first password character enables the button, and deleting
        // that character disables it again.
        const bool bothTyped = !(textField == code ? text : code->text()).empty() &&
                               !(textField == password ? text : password->text()).empty();
        if (auto set = setPasswordBtn_.lock()) setFormButtonEnabled(*set, bothTyped);
    }
    if (textField == password && SignInFormRules::isLongEnough(text)) {
        if (auto error = newPasswordErrLbl_.lock()) error->setHidden(true);
    } else if (textField == emailTextField_.lock() && ZVStringUtils::validateEmailWithString(text)) {
        if (auto error = emailErrLbl_.lock()) error->setHidden(true);
    }
    // Every edit is accepted; the checks above change only the button and the warnings.
    return true;
}

// Return moves from the code to the password, and from the password submits. In the e-mail field
// it only puts the keyboard away and sends nothing.
bool ForgotPasswordView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    if (textField == codeTextField_.lock()) {
        if (auto password = newPasswordTextField_.lock()) password->becomeFirstResponder();
    } else if (textField == newPasswordTextField_.lock()) {
        setPasswordBtnTapped();
    }
    return true;
}

// A valid address goes to the service and the card stays on the first step; moving on is left to
// showCodeStep. An invalid one shows the warning and sends nothing.
void ForgotPasswordView::resetPassBtnTapped() {
    doneToolbarTapped();
    const std::string email = emailTextField_.lock()->text();
    if (ZVStringUtils::validateEmailWithString(email)) {
        emailErrLbl_.lock()->setHidden(true);
        if (auth_) auth_->sendpasswordReset(email);
    } else {
        emailErrLbl_.lock()->setHidden(false);
    }
}

void ForgotPasswordView::setPasswordBtnTapped() {
    // Return in the password field asks as the button does, and only when it could be tapped.
    if (auto set = setPasswordBtn_.lock(); set && !set->isEnabled()) return;
    doneToolbarTapped();
    const std::string code = codeTextField_.lock()->text();
    const std::string password = newPasswordTextField_.lock()->text();
    auto error = newPasswordErrLbl_.lock();
    // The service's own rule, told before a code is spent on a password it would refuse.
    error->setHidden(SignInFormRules::isLongEnough(password));
    // Checked before the code, so a short password together with an empty code shows only the
    // password warning.
    if (!SignInFormRules::isLongEnough(password) || !auth_) return;
    if (code.empty()) return AccountLook::showOkAlert("Warning", "Please enter the code from the email.");
    auto weak = weakSelf();
    // The alert needs no popup, so the person learns the result even if the popup closed while the
    // request was running.
    auth_->confirmPasswordReset(code, password, [weak](PasswordResetResult result) {
        const bool changed = result == PasswordResetResult::Changed;
        AccountLook::showOkAlert(changed ? "Password Changed" : "Warning",
                                 SignInMessages::passwordResetResultMessage(result), [weak, changed] {
                                     // Only a changed password closes the popup, and only from the
                                     // alert's own callback. After a failure the card stays with
                                     // its fields as typed, ready for another try.
                                     auto popup = weak.lock();
                                     if (popup && changed) popup->closeView();
                                 });
    });
}
