#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UILabel;
class UITextField;
class ZVFIRAuthentication;

// Asks for an e-mail address and has the authentication service send the
// password-reset mail to it; the service's delegate hears the outcome. Its
// second step ("Enter Code", or showCodeStep once the mail went out) takes the
// code of that mail and a new password, which the popup sets itself and
// answers with an alert; the person then signs in with it. The card slides in
// from the right and leaves to the right.
class ForgotPasswordView : public UIView, public UITextFieldDelegate {
    struct Token {};

public:
    // Made, its content built, and opened.
    static std::shared_ptr<ForgotPasswordView> create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth);
    ForgotPasswordView(Token, CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth);

    void resetPassBtnTapped();
    // The second step: the code of the mail and the new password.
    void showCodeStep();
    void setPasswordBtnTapped();
    void backBtnTapped() { closeView(); }
    void cancelButtonTapped() { closeView(); }
    void doneToolbarTapped();
    void openInAnimation();
    void closeView();

    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    CGRect popupViewFrame_ = CGRectZero;
    std::weak_ptr<UITextField> emailTextField_;
    std::weak_ptr<UILabel> emailErrLbl_;
    std::weak_ptr<UIButton> resetBtn_;
    std::weak_ptr<UIButton> enterCodeBtn_;
    std::weak_ptr<UITextField> codeTextField_;
    std::weak_ptr<UITextField> newPasswordTextField_;
    std::weak_ptr<UILabel> newPasswordErrLbl_;
    std::weak_ptr<UIButton> setPasswordBtn_;

private:
    void build();
    void buildCodeStep(UIView& card, CGFloat width);
    std::weak_ptr<ForgotPasswordView> weakSelf();
    // The views of the first step and of the second; one set shows at a time.
    std::vector<std::weak_ptr<UIView>> emailStep_, codeStep_;
    std::shared_ptr<ZVFIRAuthentication> auth_;
};
