#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIView.h"

class UILabel;
class UITextField;
class ZVFIRAuthentication;

// The popup that replaces the signed-in account's password: the current
// password (checked with the service when its field is left), the new one and
// its confirmation. The new password goes out only when the current one
// checked out and the confirmation equals it; success closes the popup.
class ChangePasswordView : public UIView, public UITextFieldDelegate {
    struct Token {};

public:
    // Made over `frame` (the key window's bounds), built and opened.
    static std::shared_ptr<ChangePasswordView> create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth);
    ChangePasswordView(Token, CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth);

    void openWithAnimation(bool animated);
    void closeView();
    void cancelButtonTapped() { closeView(); }
    void changePasswordBtnTapped();
    void hideShow(const std::shared_ptr<UITextField>& field);
    void doneToolbarTapped();
    void scrollPopupDefault();

    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

    std::shared_ptr<UIView> popupView_;
    double popupHt_ = 0;
    std::shared_ptr<UITextField> oldPasswordTextField_, newPasswordTextField_, passwordTextField_;
    std::shared_ptr<UILabel> oldPasswordErrLbl_, newPasswordErrLbl_, passwordErrLbl_;

private:
    void createPopupView();
    std::shared_ptr<UITextField> createTextFieldWithPlaceHolder(const std::string& placeholder, CGFloat y);
    std::shared_ptr<UILabel> errorLabel(const std::shared_ptr<UITextField>& field, const std::string& text);
    void moveCard(CGFloat y);
    CGFloat centredY() const;
    // Checks the current password with the service; `then` hears whether it checked out.
    void verifyCurrentPassword(std::function<void(bool)> then);
    void sendNewPassword();

    std::shared_ptr<ZVFIRAuthentication> auth_;
    // The current password's text that the service last confirmed.
    std::optional<std::string> verifiedPassword_;
    bool closing_ = false;
    bool sending_ = false;
};
