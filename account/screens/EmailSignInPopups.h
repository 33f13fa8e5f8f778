/*
 * Two card popups for e-mail accounts, one signing in and one signing up, differ in their fields
 * and actions but share one abstract base. The base keeps weak handles to the fields and the
 * e-mail error line, remembers which field is being edited and declares the keyboard callbacks.
 * Each subclass answers keyboardRoom with its own lift and adds its own text-field callbacks.
 */
#pragma once
#include <memory>
#include <string>

#include "account/screens/AccountForm.h"
#include "account/screens/AccountPopup.h"
#include "platform/ui/UITextFieldDelegate.h"

class NSLayoutConstraint;
class UIButton;
class UILabel;
class UITextField;
class UIViewController;
class UserEmailSubscription;

// What the two e-mail popups share: the popup frame, fields styled alike,
// the e-mail line, and a card that moves up while the keyboard shows.
class EmailFormPopup : public AccountPopup, public UITextFieldDelegate {
public:
    EmailFormPopup(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth);

    // A tap on the background ends editing and leaves the popup open; only closeView is meant to
    // dismiss it.
    void bgViewTapped() override { doneToolbarTapped(); }
    void closeView() override;
    void closeBtnTapped() { closeView(); }
    void doneToolbarTapped() { endEditing(true); }
    void keyboardDidShowNotification(CGFloat keyboardHeight);
    void keyboardWillHideNotification();

    // Weak handles do not keep the views alive, so each use has to lock and test them. The name
    // field belongs to signing up, so shared code must cope with an empty handle.
    std::weak_ptr<UITextField> nameTextField_, emailTextField_, passwordTextField_;
    std::weak_ptr<UILabel> emailErrLbl_;
    std::shared_ptr<NSLayoutConstraint> popupViewBottomConstraint_;
    bool didShowKeyboard_ = false;
    std::weak_ptr<UITextField> selectedTextField_;

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override {
        selectedTextField_ = textField;
    }

protected:
    // How far the card's bottom goes up for a keyboard of `height`.
    virtual CGFloat keyboardRoom(CGFloat height) const = 0;
    std::shared_ptr<UITextField> addField(UIView& card, CGFloat y, const std::string& placeholder);
    std::shared_ptr<UILabel> addErrorLine(UIView& card, CGFloat y, const std::string& text);
    std::shared_ptr<UIButton> addMainButton(UIView& card, CGFloat y, const std::string& title);
    void setKeyboardObservation();
    void placeCard();
    AccountFormFields fields() const;
    // "Cancel" (closes) and the title across the card's top.
    void addHeader(UIView& card, const std::string& title);
};

// E-mail and password, sign in; the forgot-password popup on request.
class SignInWithEmailView : public EmailFormPopup {
public:
    // The inherited constructor takes only the frame and the service and cannot reach the private
    // buildForm, so an object made directly has no form yet.
    static std::shared_ptr<SignInWithEmailView> create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth,
                                                       std::shared_ptr<void> observer = nullptr);
    using EmailFormPopup::EmailFormPopup;

    void signinBtnTapped();
    void forgotPassBtnTapped();
    void cancelButtonTapped() { closeView(); }

    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

    std::weak_ptr<UIButton> signInWithEmailBtn_, forgotPasswordBtn_;

protected:
    // A keyboard 300 points high gives a lift of 210; a height under 90 gives a negative one.
    CGFloat keyboardRoom(CGFloat height) const override { return height - 90; }

private:
    void buildForm();
};

// Name, e-mail and password with the terms and mailing-list boxes, sign up.
// The new account joins the mailing list only once it exists.
class SignUpWithEmailView : public EmailFormPopup {
public:
    static std::shared_ptr<SignUpWithEmailView> create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth,
                                                       std::shared_ptr<void> observer = nullptr);
    using EmailFormPopup::EmailFormPopup;

    // The weak link keeps the popup from extending the controller's life, and from forming a cycle
    // with a controller that owns the popup.
    void setParentViewCtrl(std::weak_ptr<UIViewController> parent) { parentVc_ = std::move(parent); }
    void signupBtnTapped();
    void tosBtnTapped();
    void agreeTosBtnTapped();
    void emailSubscriptionBtnTapped();
    void warningAlert();

    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

    std::weak_ptr<UILabel> passwordErrLbl_;
    std::weak_ptr<UIButton> signUpBtn_, tosBtn_, subscribeBtn_;
    bool is_tos_agree_ = true;
    bool is_email_subscription_ = true;
    // Starts in line with the flag above, true and "Yes"; a changed default needs both.
    std::string emailSubscription_ = "Yes";

protected:
    // The same 300-point keyboard lifts this card by 150, less than the 210 of the sign-in card.
    CGFloat keyboardRoom(CGFloat height) const override { return height / 2; }

private:
    void buildForm();
    void setSignUpButtonEnabled(bool enabled);
    void present(const std::string& title, const std::string& message);

    std::shared_ptr<UserEmailSubscription> userEmailSubs_;
    std::weak_ptr<UIViewController> parentVc_;
};
