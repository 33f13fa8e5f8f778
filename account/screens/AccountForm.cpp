/*
 * Applies the shared rules of the sign-up and sign-in forms to their text fields. Each edit is
 * judged before the field takes it, Return moves the focus along, and the error lines are set when
 * a field ends editing. On submitting a sign-up, the name and mailing-list answer are stored first
 * and the address and password checked after.
 */
#include "account/screens/AccountForm.h"

#include "account/profile/UserAuthSettings.h"
#include "account/services/SignInFormRules.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UTF16Text.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppSettingManager.h"

std::optional<bool> AccountFormFields::judgeEdit(bool signUp, const std::shared_ptr<UITextField>& edited,
                                                 NSRange range, const std::string& string,
                                                 const std::function<void()>& warnName) const {
    // The field still shows its old text at this point, so the new text is worked out here. With
    // "abc" in the password field and "d" typed at the end, the button is judged on "abcd".
    const std::string proposed = UTF16Text::replacing(edited->text(), range, string);
    if (edited == name && !SignInFormRules::nameAcceptsInsertion(string)) {
        if (warnName) warnName();
        return std::nullopt;
    }
    if (edited == password && !SignInFormRules::passwordAcceptsEdit(edited->text(), proposed)) return std::nullopt;
    // The button follows the fields as they will read once this edit is in.
    auto after = [&](const std::shared_ptr<UITextField>& field) {
        // A form without a name field counts as having an empty name.
        if (!field) return std::string();
        return field == edited ? proposed : field->text();
    };
    return SignInFormRules::mainButtonEnabled(signUp, after(name), after(email), after(password));
}

bool AccountFormFields::passwordEndedOnReturn(const std::shared_ptr<UITextField>& field) const {
    // The null check keeps a form without a name field from matching a null field here.
    if (name && field == name) {
        email->becomeFirstResponder();
    } else if (field == email) {
        password->becomeFirstResponder();
    } else {
        field->resignFirstResponder();
        return true;
    }
    return false;
}

void AccountFormFields::showLinesAfterEditing(const std::shared_ptr<UITextField>& ended, UILabel& emailLine,
                                              UILabel* passwordLine) const {
    // Both lines are set on every call, not just the one for the field that ended. Leaving the
    // password field therefore hides the e-mail line, whatever the address field holds.
    emailLine.setHidden(!(ended == email && !ZVStringUtils::validateEmailWithString(ended->text())));
    if (passwordLine)
        passwordLine->setHidden(!(ended == password && !SignInFormRules::isLongEnough(ended->text())));
}

SignUpProblem keepSignUpAndCheck(const std::string& name, const std::string& email, const std::string& password,
                                 const std::string& emailSubscription, bool isEmailSubscription) {
    // Kept before the checks, so these values stay stored even when a problem is returned.
    UserAuthSettings::instance().setUserName(name);
    UserAuthSettings::instance().setEmailSubscription(emailSubscription);
    AppSettingManager::setIsEmailSubscription(isEmailSubscription);
    // Only the first problem is reported: a bad address with a short password gives InvalidEmail.
    if (!ZVStringUtils::validateEmailWithString(email)) return SignUpProblem::InvalidEmail;
    if (!SignInFormRules::isLongEnough(password)) return SignUpProblem::ShortPassword;
    return SignUpProblem::None;
}

void setFormButtonEnabled(UIButton& button, bool enabled) {
    button.setEnabled(enabled);
    button.setAlpha(enabled ? 1.0 : 0.4);
}
