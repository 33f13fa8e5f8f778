#pragma once
#include <optional>
#include <string>

// The field rules the sign-in, sign-up, change-password and profile forms
// share. Texts are UTF-8; lengths count characters as the user sees them
// typed (UTF-16 code units, as the text fields count them).
namespace SignInFormRules {
// The name field refuses an edit inserting any of ! ~ ` @ # $ % ^ & * + ( ) ; : = { } [ ] , . < > ? \ / " '
bool nameAcceptsInsertion(const std::string& inserted);
// A password edit, given the text before it and the text it would give: refused
// when the proposed text trimmed of whitespace at both ends equals the current
// text, or is longer than 64 characters.
bool passwordAcceptsEdit(const std::string& current, const std::string& proposed);
// The main button of the sign-up (name, e-mail and password) or sign-in form
// (e-mail and password), from the fields' texts after the edit.
bool mainButtonEnabled(bool signUp, const std::string& name, const std::string& email, const std::string& password);
// A password long enough to send (6 characters or more).
bool isLongEnough(const std::string& password);
// The new password goes out only when the current one checked out, the new
// text is long enough and the confirmation equals it.
bool canChangePassword(bool currentPasswordVerified, const std::string& newPassword, const std::string& confirmation);
// The name a profile may take: the text trimmed of whitespace; nothing for an empty or blank one.
std::optional<std::string> acceptedProfileName(const std::string& text);
}  // namespace SignInFormRules
