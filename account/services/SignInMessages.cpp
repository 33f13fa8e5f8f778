/*
 * Maps sign-in codes and password reset results to the sentences shown on screen. Each operation
 * has its own switch, because the same code may need other words or have no meaning there:
 * kSignInCodeNoUser asks the user to sign up on sign-in, but only states the fact on a reset. A
 * code that an operation does not list gives the unknown-error text, so callers can pass any
 * number and still get a sentence.
 */
#include "account/services/SignInMessages.h"

namespace {
// Shared by the switches, so the fallback and the network text read the same on each screen.
const char* const kUnknown = "Unknown error";
const char* const kNetwork = "Network error due to timeout, interrupted connection, or unreachable host";
}  // namespace

// Codes that belong to signing in fall through to the default here: 3, a wrong password, gives
// "Unknown error".
std::string SignInMessages::signUpMessage(long code) {
    switch (code) {
    case kSignInCodeInvalidEmail: return "You have entered an invalid email id";
    case kSignInCodeEmailInUse:
        return "The email you have entered already exists. Please log in or sign up using a different email id";
    case kSignInCodeNotEnabled: return "Email and password are not enabled";
    case kSignInCodeWeakPassword: return "Weak password. The password must be 6 characters long or more";
    case kSignInCodeNetwork: return kNetwork;
    case kSignInCodeCancelled: return "SignIn Cancelled";
    default: return kUnknown;
    }
}

std::string SignInMessages::signInMessage(long code) {
    switch (code) {
    case kSignInCodeInvalidEmail: return "You have entered an invalid email id";
    case kSignInCodeNoUser: return "Email id does not exist. Please sign up";
    case kSignInCodeWrongPassword: return "Incorrect password. Please type in the correct password";
    case kSignInCodeNotEnabled: return "Email and password are not enabled";
    case kSignInCodeDisabled: return "Account is disabled";
    case kSignInCodeNetwork: return kNetwork;
    case kSignInCodeInternal: return "Internal Error";
    case kSignInCodeCancelled: return "SignIn Cancelled";
    default: return kUnknown;
    }
}

// An invalid e-mail, code 1, has no case of its own here and gives the unknown-error text.
std::string SignInMessages::passwordResetMessage(long code) {
    switch (code) {
    case kSignInCodeNoUser: return "There is no user with this Email";
    case kSignInCodeNetwork: return kNetwork;
    default: return kUnknown;
    }
}

std::string SignInMessages::passwordResetSentMessage() {
    return "We have sent you an email to reset the password. Please check your email.";
}

std::string SignInMessages::passwordChangedMessage() { return "Your password has been changed."; }

// There is no default case, which lets a compiler warn when a new result has no text. Failed
// leaves the switch and shares the final return with any value outside the enum.
std::string SignInMessages::passwordResetResultMessage(PasswordResetResult result) {
    switch (result) {
    case PasswordResetResult::Changed: return "Your password has been changed. Please sign in with your new password.";
    case PasswordResetResult::BadCode:
        return "This code is not valid or has expired. Please check it, or ask for a new email.";
    case PasswordResetResult::WeakPassword: return "Weak password. The password must be 6 characters long or more";
    case PasswordResetResult::Disabled: return "Account is disabled";
    case PasswordResetResult::Network: return kNetwork;
    case PasswordResetResult::Failed: break;
    }
    return kUnknown;
}

std::string SignInMessages::providerUnavailableMessage(const std::string& provider) {
    return "Sign in with " + provider + " is not available on this system.";
}
