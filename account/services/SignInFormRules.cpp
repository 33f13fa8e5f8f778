/*
 * Answers the forms' yes-or-no questions from the texts passed in, keeping no state, with
 * whitespace trimming shared by the password edit and the profile name.
 */
#include "account/services/SignInFormRules.h"

#include "platform/ui/UTF16Text.h"

namespace {
std::string trimmed(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    // For "  ab " first is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters are kept:
    // "ab".
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}
}  // namespace

bool SignInFormRules::nameAcceptsInsertion(const std::string& inserted) {
    static const std::string refused = "!~`@#$%^&*+();:={}[],.<>?\\/\"'";
    return inserted.find_first_of(refused) == std::string::npos;
}

bool SignInFormRules::passwordAcceptsEdit(const std::string& current, const std::string& proposed) {
    // Typing a space after "abc" proposes "abc ", which trims back to the current text and is
    // refused.
    const std::string t = trimmed(proposed);
    return t != current && UTF16Text::length(t) <= 64;
}

bool SignInFormRules::mainButtonEnabled(bool signUp, const std::string& name, const std::string& email,
                                        const std::string& password) {
    return (!signUp || !name.empty()) && !email.empty() && !password.empty();
}

bool SignInFormRules::isLongEnough(const std::string& password) { return UTF16Text::length(password) > 5; }

bool SignInFormRules::canChangePassword(bool currentPasswordVerified, const std::string& newPassword,
                                        const std::string& confirmation) {
    return currentPasswordVerified && isLongEnough(newPassword) && newPassword == confirmation;
}

std::optional<std::string> SignInFormRules::acceptedProfileName(const std::string& text) {
    std::string name = trimmed(text);
    // A typed space may have become a no-break space (U+00A0): that is blank too.
    std::string withoutNoBreak;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        withoutNoBreak += name[i];
    }
    // The copy without no-break spaces serves this test only; the name returned keeps its inner
    // ones. It is trimmed again because a no-break space, a space and a no-break space leave " ",
    // which is still blank.
    if (trimmed(withoutNoBreak).empty()) return std::nullopt;
    return name;
}
