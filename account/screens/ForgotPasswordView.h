#pragma once
#include <memory>

#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UILabel;
class UITextField;
class ZVFIRAuthentication;

// Asks for an e-mail address and has the authentication service send the
// password-reset mail to it; the service's delegate hears the outcome. The
// card slides in from the right and leaves to the right.
class ForgotPasswordView : public UIView, public UITextFieldDelegate {
    struct Token {};

public:
    // Made, its content built, and opened.
    static std::shared_ptr<ForgotPasswordView> create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth);
    ForgotPasswordView(Token, CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth);

    void resetPassBtnTapped();
    void backBtnTapped() { closeView(); }
    void cancelButtonTapped() { closeView(); }
    void doneToolbarTapped();
    void openInAnimation();
    void closeView();

    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    CGRect popupViewFrame_ = CGRectZero;
    std::weak_ptr<UITextField> emailTextField_;
    std::weak_ptr<UILabel> emailErrLbl_;
    std::weak_ptr<UIButton> resetBtn_;

private:
    void build();
    std::shared_ptr<ZVFIRAuthentication> auth_;
};
