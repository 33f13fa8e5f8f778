/*
 * Builds the change-password card in code, raises it over a darkened window and carries the typed
 * text through to a password change at the service. Leaving a field judges it at once, and a long
 * enough current password is also sent for checking; the text that checks out is kept in
 * verifiedPassword_. The button repeats the local checks, reuses that confirmation or asks again,
 * and then sends the new password. sending_ holds back further taps while a request started by the
 * button is out, and closing_ lets the popup close only once.
 */
#include "account/screens/ChangePasswordView.h"

#include "account/profile/UserAuthSettings.h"
#include "account/screens/AccountLook.h"
#include "account/services/SignInFormRules.h"
#include "account/services/SignInMessages.h"
#include "account/services/ZVFIRAuthentication.h"
#include "catalog/screens/CatalogLook.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewAnimationOptions.h"
#include "platform/ui/UTF16Text.h"
#include "shell/controls/ZVButton.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kFieldHeight = 50;
// Points left free below the card while a field is being edited.
constexpr CGFloat kKeyboardRoom = 270;
const char* const kLengthMessage = "The password must be 6 characters long or more";
}  // namespace

// Building waits until make_shared has returned, because createPopupView calls shared_from_this,
// which needs an owning shared_ptr and would fail inside the constructor. The popup returned has
// already started its opening animation.
std::shared_ptr<ChangePasswordView> ChangePasswordView::create(CGRect frame,
                                                               std::shared_ptr<ZVFIRAuthentication> auth) {
    auto view = std::make_shared<ChangePasswordView>(Token{}, frame, std::move(auth));
    view->createPopupView();
    return view;
}

// The window starts clear so that openWithAnimation has something to darken from.
ChangePasswordView::ChangePasswordView(Token, CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth)
    : UIView(frame), auth_(std::move(auth)) {
    setBackgroundColor(UIColor::clearColor());
}

// Adds a secure field 30 points narrower than the card, with its separator directly under it. The
// width comes from popupView_, so the card must exist with its final width before the first call.
std::shared_ptr<UITextField> ChangePasswordView::createTextFieldWithPlaceHolder(const std::string& placeholder,
                                                                               CGFloat y) {
    const CGFloat cardWidth = popupView_->frame().size.width;
    auto field = std::make_shared<UITextField>(CGRectMake(15, y, cardWidth - 30, kFieldHeight));
    field->setPlaceholder(placeholder);
    field->setDelegate(std::static_pointer_cast<ChangePasswordView>(shared_from_this()));
    field->setFont(CatalogLook::avenirMedium(17));
    field->setTextColor(AppConstants::app_textfield_text_color());
    field->setTextAlignment(NSTextAlignment::Left);
    field->setSecureTextEntry(true);
    // The popup owns the field and the field keeps these callbacks, so they hold the popup weakly;
    // a strong pointer would make a cycle that keeps both alive.
    std::weak_ptr<ChangePasswordView> weak = std::static_pointer_cast<ChangePasswordView>(shared_from_this());
    field->setInputAccessoryView(CatalogLook::keyboardBar("Done", [weak] {
        if (auto popup = weak.lock()) popup->doneToolbarTapped();
    }));
    auto lock = UIImage::imageNamed("s_password");
    // A missing image still leaves room for an icon. The left view is 10 points larger each way,
    // so a 20 by 20 icon sits centred in 30 by 30 with 5 points around it.
    CGSize size = lock ? lock->size() : CGSizeMake(20, 20);
    auto left = std::make_shared<UIImageView>(CGRectMake(0, 0, size.width + 10, size.height + 10));
    left->setImage(lock);
    left->setContentMode(UIViewContentModeCenter);
    field->setLeftView(left);
    field->setLeftViewMode(UITextFieldViewModeAlways);
    // The eye: flips its own field's secure entry while the field is edited.
    auto eyeImage = UIImage::imageNamed("hideshow");
    CGSize eyeSize = eyeImage ? eyeImage->size() : CGSizeMake(24, 24);
    auto eye = std::make_shared<ZVButton>(CGRectMake(0, 0, eyeSize.width, eyeSize.height));
    eye->setImage(eyeImage, UIControlStateNormal);
    // The eye becomes the right view of the very field it acts on, so the field is held weakly as
    // well.
    std::weak_ptr<UITextField> weakField = field;
    eye->addTarget(UIControlEventTouchDown, [weak, weakField](const std::shared_ptr<UIControl>&) {
        auto popup = weak.lock();
        auto target = weakField.lock();
        if (popup && target) popup->hideShow(target);
    });
    field->setRightView(eye);
    field->setRightViewMode(UITextFieldViewModeWhileEditing);
    popupView_->addSubview(field);
    auto separator = std::make_shared<UIView>(CGRectMake(10, y + kFieldHeight, cardWidth - 20, 0.33));
    separator->setBackgroundColor(AppConstants::app_seperator_color());
    popupView_->addSubview(separator);
    return field;
}

// The label covers the bottom 15 points of its field's frame: for the field at y 65 with height 50
// it starts at 100 and ends at 115, where the separator lies. It stays hidden until a check fails.
std::shared_ptr<UILabel> ChangePasswordView::errorLabel(const std::shared_ptr<UITextField>& field,
                                                        const std::string& text) {
    const CGFloat cardWidth = popupView_->frame().size.width;
    const CGRect f = field->frame();
    auto label = CatalogLook::label(CGRectMake(40, f.origin.y + f.size.height - 15, cardWidth - 30, 15), text,
                                    CatalogLook::avenirMedium(12), AccountLook::errorColor(), NSTextAlignment::Left);
    label->setHidden(true);
    popupView_->addSubview(label);
    return label;
}

void ChangePasswordView::createPopupView() {
    const CGFloat W = bounds().size.width;
    const CGFloat cardWidth = W - 40;
    // The card starts with its top at the window's bottom edge, out of sight, so the opening
    // animation can raise it. The height of 300 is provisional and is replaced once the button's
    // position is known.
    popupView_ = std::make_shared<UIView>(CGRectMake(20, bounds().size.height, cardWidth, 300));
    popupView_->setBackgroundColor(AppConstants::app_background_color());
    popupView_->layer()->setCornerRadius(2);
    popupView_->setClipsToBounds(true);
    popupView_->layer()->setShadowColor(UIColor::blackColor());
    popupView_->layer()->setShadowOffset(CGSizeMake(0, 0.25));
    popupView_->layer()->setShadowRadius(0.25);
    popupView_->layer()->setShadowOpacity(0.1f);
    addSubview(popupView_);

    auto header = std::make_shared<UIView>(CGRectMake(0, 0, cardWidth, 50));
    header->setBackgroundColor(UIColor::clearColor());
    header->addSubview(CatalogLook::label(header->bounds(), "Change password", CatalogLook::avenirMedium(18),
                                          AppConstants::app_navBar_title_color(), NSTextAlignment::Center));
    auto cancel = std::make_shared<UIButton>(CGRectMake(5, 0, 60, 50));
    cancel->setBackgroundColor(UIColor::clearColor());
    cancel->setTitle("Cancel", UIControlStateNormal);
    cancel->setAnswersEscape();
    cancel->titleLabel()->setFont(CatalogLook::avenirMedium(15));
    cancel->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    cancel->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    std::weak_ptr<ChangePasswordView> weak = std::static_pointer_cast<ChangePasswordView>(shared_from_this());
    cancel->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto popup = weak.lock()) popup->cancelButtonTapped();
    });
    header->addSubview(cancel);
    popupView_->addSubview(header);
    auto line = std::make_shared<UIView>(CGRectMake(0, 50, cardWidth, 0.33));
    line->setBackgroundColor(AppConstants::app_seperator_color());
    popupView_->addSubview(line);

    // The three fields stack without gaps at y 65, 115 and 165. The return keys follow the same
    // order as textFieldShouldReturn: next, next, done.
    oldPasswordTextField_ = createTextFieldWithPlaceHolder("Current Password", 65);
    oldPasswordTextField_->setReturnKeyType(UIReturnKeyNext);
    newPasswordTextField_ = createTextFieldWithPlaceHolder("New password", 65 + kFieldHeight);
    newPasswordTextField_->setReturnKeyType(UIReturnKeyNext);
    newPasswordTextField_->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    passwordTextField_ = createTextFieldWithPlaceHolder("Confirm password", 65 + 2 * kFieldHeight);
    passwordTextField_->setReturnKeyType(UIReturnKeyDone);
    // The labels come after the fields because each takes its place from its field's frame, and
    // being added later they draw above it.
    oldPasswordErrLbl_ = errorLabel(oldPasswordTextField_, "Wrong password");
    newPasswordErrLbl_ = errorLabel(newPasswordTextField_, kLengthMessage);
    passwordErrLbl_ = errorLabel(passwordTextField_, kLengthMessage);

    // With 50-point fields the button lands at 65 + 150 + 20 = 235, and the card's height becomes
    // 235 + 40 + 20 = 295.
    const CGFloat buttonY = 65 + 3 * kFieldHeight + 20;
    auto button = std::make_shared<UIButton>(CGRectMake((cardWidth - 200) / 2, buttonY, 200, 40));
    button->setTitle("Change password", UIControlStateNormal);
    button->titleLabel()->setFont(CatalogLook::avenirMedium(15));
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->layer()->setCornerRadius(2);
    button->setBackgroundColor(AppConstants::sign_in_button_color());
    button->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto popup = weak.lock()) popup->changePasswordBtnTapped();
    });
    popupView_->addSubview(button);
    popupHt_ = buttonY + 40 + 20;
    // The final height must be in place before opening, since openWithAnimation computes its
    // target from popupHt_.
    CGRect frame = popupView_->frame();
    frame.size.height = popupHt_;
    popupView_->setFrame(frame);
    openWithAnimation(true);
}

// Gives the top edge that centres the card: in a window 667 points high, (667 - 295) / 2 = 186. It
// depends on popupHt_, so it is meaningful only after createPopupView has set that.
CGFloat ChangePasswordView::centredY() const { return (bounds().size.height - popupHt_) / 2; }

// The end state lives in one closure, run directly without animation or handed to the animator, so
// both ways finish with the same backdrop, opacity and frame.
void ChangePasswordView::openWithAnimation(bool animated) {
    const CGRect target = CGRectMake(20, centredY(), bounds().size.width - 40, popupHt_);
    auto card = popupView_;
    auto self = shared_from_this();
    auto apply = [self, card, target] {
        self->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
        card->setAlpha(1);
        card->setFrame(target);
    };
    if (!animated) {
        apply();
        return;
    }
    std::weak_ptr<UIView> weakCard = card;
    // Setting the frame again on completion leaves the card resting exactly on its target.
    UIView::animateWithDuration(0.5, 0, 0.8, 0.8, UIViewAnimationOptionCurveLinear, apply, [weakCard, target](bool) {
        if (auto c = weakCard.lock()) c->setFrame(target);
    });
}

// closing_ is never cleared, so later calls do nothing and a closed popup cannot be reopened; a
// new one has to be created.
void ChangePasswordView::closeView() {
    if (closing_) return;
    closing_ = true;
    std::weak_ptr<ChangePasswordView> weak = std::static_pointer_cast<ChangePasswordView>(shared_from_this());
    // The work is queued on the main thread, where views must be changed, and is dropped if the
    // popup has gone before its turn.
    dispatch_async_main([weak] {
        auto popup = weak.lock();
        if (!popup) return;
        auto card = popup->popupView_;
        // Two animations overlap: this one shrinks the card and clears the backdrop over 0.5 s,
        // while the next starts 0.1 s later and fades the card out over 0.4 s. Both end at 0.5 s,
        // which is why the second one's completion can remove the popup.
        UIView::animateWithDuration(0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut, [popup, card] {
            card->setTransform(CGAffineTransformMakeScale(0.4, 0.4));
            card->setAlpha(0.8);
            popup->setBackgroundColor(UIColor::clearColor());
        }, nullptr);
        UIView::animateWithDuration(0.4, 0.1, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut, [card] { card->setAlpha(0); },
                                    [weak](bool) {
                                        if (auto p = weak.lock()) p->removeFromSuperview();
                                    });
    });
}

// Changes only the card's height in the window; its side margins of 20 and its size are the same
// as in the open position.
void ChangePasswordView::moveCard(CGFloat y) {
    auto card = popupView_;
    const CGRect target = CGRectMake(20, y, bounds().size.width - 40, popupHt_);
    UIView::animateWithDuration(0.3, 0, UIViewAnimationOptionCurveLinear, [card, target] { card->setFrame(target); },
                                nullptr);
}

void ChangePasswordView::scrollPopupDefault() { moveCard(centredY()); }

// Centres the card and ends editing in whichever field has it. Ending editing runs
// textFieldDidEndEditing for that field, so a call here can show error lines and start a check of
// the current password.
void ChangePasswordView::doneToolbarTapped() {
    scrollPopupDefault();
    for (const auto& field : {oldPasswordTextField_, newPasswordTextField_, passwordTextField_})
        field->resignFirstResponder();
}

// The change lasts only while the field is edited, because textFieldDidEndEditing makes it secure
// again.
void ChangePasswordView::hideShow(const std::shared_ptr<UITextField>& field) {
    field->setSecureTextEntry(!field->isSecureTextEntry());
}

// Raises the card above the keyboard: in a window 667 points high its top moves to 667 - 295 - 270
// = 102. Moving from one field to the next aims at the same place, so the card stays put.
bool ChangePasswordView::textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) {
    moveCard(bounds().size.height - popupHt_ - kKeyboardRoom);
    return true;
}

// Only the confirmation is filtered; the other two fields accept every edit. The rule is given the
// text before and after the edit, and the range counts UTF-16 units, so the new text is built by
// UTF16Text rather than by byte offsets.
bool ChangePasswordView::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                                       const std::string& string) {
    if (textField != passwordTextField_) return true;
    return SignInFormRules::passwordAcceptsEdit(textField->text(),
                                                UTF16Text::replacing(textField->text(), range, string));
}

bool ChangePasswordView::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    if (textField == oldPasswordTextField_) {
        newPasswordTextField_->becomeFirstResponder();
    } else if (textField == newPasswordTextField_) {
        passwordTextField_->becomeFirstResponder();
    } else {
        textField->resignFirstResponder();
        scrollPopupDefault();
    }
    return true;
}

// Asks the service about the text as typed now, for the e-mail kept in the settings. `then` may be
// null, and it is not called if the popup has gone before the answer.
void ChangePasswordView::verifyCurrentPassword(std::function<void(bool)> then) {
    const std::string typed = oldPasswordTextField_->text();
    std::weak_ptr<ChangePasswordView> weak = std::static_pointer_cast<ChangePasswordView>(shared_from_this());
    auth_->oldPasswordVerificationWithEmail(
        UserAuthSettings::instance().getStringForKey("email"), typed, [weak, typed, then](long code) {
            auto popup = weak.lock();
            if (!popup) return;
            // Only a wrong-password answer shows the line; other failures leave it hidden but
            // still count as not checked out.
            popup->oldPasswordErrLbl_->setHidden(code != kSignInCodeWrongPassword);
            // Only the text that checked out counts; a later edit must check again.
            const bool ok = code == kSignInCodeNone && popup->oldPasswordTextField_->text() == typed;
            if (ok) popup->verifiedPassword_ = typed;
            if (then) then(ok);
        });
}

void ChangePasswordView::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    textField->setSecureTextEntry(true);
    if (textField == oldPasswordTextField_) {
        // Leaving the field discards the earlier confirmation before anything else, so a short
        // entry, which is not sent, cannot leave an old one standing.
        verifiedPassword_.reset();
        if (!SignInFormRules::isLongEnough(textField->text())) {
            oldPasswordErrLbl_->setHidden(false);
            return;
        }
        oldPasswordErrLbl_->setHidden(true);
        verifyCurrentPassword(nullptr);
    } else if (textField == newPasswordTextField_) {
        newPasswordErrLbl_->setHidden(SignInFormRules::isLongEnough(textField->text()));
    } else if (textField == passwordTextField_) {
        // The comparison with the new password runs only when the confirmation is left. A later
        // change to the new password is not compared here, so the button compares the two again.
        if (!SignInFormRules::isLongEnough(textField->text())) {
            passwordErrLbl_->setHidden(false);
        } else if (newPasswordTextField_->text() == textField->text()) {
            passwordErrLbl_->setText(kLengthMessage);
            passwordErrLbl_->setHidden(true);
        } else {
            passwordErrLbl_->setText("Passwords do not match");
            passwordErrLbl_->setHidden(false);
        }
    }
}

// Checks run from local to remote, and the first that fails shows its line and stops, so no new
// password is sent for entries that fail locally.
void ChangePasswordView::changePasswordBtnTapped() {
    doneToolbarTapped();
    if (!SignInFormRules::isLongEnough(passwordTextField_->text())) {
        passwordErrLbl_->setHidden(false);
        return;
    }
    if (!SignInFormRules::isLongEnough(newPasswordTextField_->text())) {
        newPasswordErrLbl_->setHidden(false);
        return;
    }
    // A confirmation that differs, or a current password that did not check out, sends nothing.
    if (newPasswordTextField_->text() != passwordTextField_->text()) {
        passwordErrLbl_->setText("Passwords do not match");
        passwordErrLbl_->setHidden(false);
        return;
    }
    if (!SignInFormRules::isLongEnough(oldPasswordTextField_->text())) {
        oldPasswordErrLbl_->setHidden(false);
        return;
    }
    // Placed after the local checks, so a tap during a request still refreshes the error lines but
    // sends nothing more.
    if (sending_) return;
    // An empty verifiedPassword_ equals no string, so without a confirmation this always falls
    // through to a fresh check.
    if (verifiedPassword_ == oldPasswordTextField_->text()) {
        sendNewPassword();
        return;
    }
    // Set while the check is out and cleared on its answer, before sendNewPassword sets it again
    // for its own request.
    sending_ = true;
    std::weak_ptr<ChangePasswordView> weak = std::static_pointer_cast<ChangePasswordView>(shared_from_this());
    verifyCurrentPassword([weak](bool ok) {
        auto popup = weak.lock();
        if (!popup) return;
        popup->sending_ = false;
        if (ok) popup->sendNewPassword();
    });
}

// The fields can still be edited while the current password is being checked, so all three texts
// are judged again just before sending.
void ChangePasswordView::sendNewPassword() {
    if (!SignInFormRules::canChangePassword(verifiedPassword_ == oldPasswordTextField_->text(),
                                            newPasswordTextField_->text(), passwordTextField_->text()))
        return;
    sending_ = true;
    std::weak_ptr<ChangePasswordView> weak = std::static_pointer_cast<ChangePasswordView>(shared_from_this());
    auth_->changePassword(newPasswordTextField_->text(), [weak](long code) {
        auto popup = weak.lock();
        if (!popup) return;
        popup->sending_ = false;
        // A failure leaves the popup open with sending_ cleared, so the button can be used again.
        if (code != kSignInCodeNone) return;
        popup->closeView();
        AccountLook::showOkAlert("Password Changed", SignInMessages::passwordChangedMessage());
    });
}
