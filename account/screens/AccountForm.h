#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NSRange.h"

class UIButton;
class UILabel;
class UITextField;

// The name, e-mail and password fields of a sign-up or sign-in form and the
// rules every such form applies to them (the login screen's card and the
// e-mail popups). The name field is null on a form without one.
struct AccountFormFields {
    std::shared_ptr<UITextField> name, email, password;

    // The user's edit of one field: nothing when refused (a refused name also
    // runs `warnName`), otherwise whether the main button is enabled once the
    // edit is in (in sign-up mode the name counts too).
    std::optional<bool> judgeEdit(bool signUp, const std::shared_ptr<UITextField>& edited, NSRange range,
                                  const std::string& string, const std::function<void()>& warnName) const;
    // Return moves name to e-mail and e-mail to password; the password ends
    // editing, and then the answer is YES.
    bool passwordEndedOnReturn(const std::shared_ptr<UITextField>& field) const;
    // At the end of an edit: the e-mail line for an invalid address in the
    // e-mail field, the password line for a short password in the password field.
    void showLinesAfterEditing(const std::shared_ptr<UITextField>& ended, UILabel& emailLine,
                               UILabel* passwordLine) const;
};

// What a sign-up checks before anything is sent, in order.
enum class SignUpProblem { None, InvalidEmail, ShortPassword };
// Keeps the account's name and mailing-list answer as a sign-up does, then
// checks the address and the password.
SignUpProblem keepSignUpAndCheck(const std::string& name, const std::string& email, const std::string& password,
                                 const std::string& emailSubscription, bool isEmailSubscription);

// The main button: enabled at full alpha, or disabled at 0.4.
void setFormButtonEnabled(UIButton& button, bool enabled);
