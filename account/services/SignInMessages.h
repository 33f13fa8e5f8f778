#pragma once
#include <string>

// The system's sign-in codes (1 to 11; 0 is no error, 9 is not used, and -1
// stands for a failure the service gave no code for) and the texts the
// screens show for them.
enum SignInCode : long {
    kSignInCodeUnknown = -1,
    kSignInCodeNone = 0,
    kSignInCodeInvalidEmail = 1,
    kSignInCodeNoUser = 2,
    kSignInCodeWrongPassword = 3,
    kSignInCodeEmailInUse = 4,
    kSignInCodeNotEnabled = 5,
    kSignInCodeDisabled = 6,
    kSignInCodeWeakPassword = 7,
    kSignInCodeNetwork = 8,
    kSignInCodeInternal = 10,
    kSignInCodeCancelled = 11,
};

// What came of setting a new password with the code of a reset mail.
enum class PasswordResetResult { Changed, BadCode, WeakPassword, Disabled, Network, Failed };

namespace SignInMessages {
std::string signUpMessage(long code);
std::string signInMessage(long code);
std::string passwordResetMessage(long code);
// What the user is told after a reset mail went out and after a password change.
std::string passwordResetSentMessage();
std::string passwordChangedMessage();
// The answer to a new password set with a reset mail's code.
std::string passwordResetResultMessage(PasswordResetResult result);
// The one answer of a provider button ("Google", "Apple") where no such
// provider is set up on this system.
std::string providerUnavailableMessage(const std::string& provider);
}  // namespace SignInMessages
