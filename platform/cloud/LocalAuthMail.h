#pragma once
#include <optional>
#include <string>

// The mails of the embedded authentication service: what the hosted service
// sends to an account's address, written through the platform's mail path to
// this device's outbox, where its user reads it. Each one written is said in
// the log with its file (never its code or the address).
namespace LocalAuthMail {
// How long a code is good for: a reset an hour, an address check three days.
inline constexpr double kPasswordResetLifetime = 3600;
inline constexpr double kVerificationLifetime = 3 * 86400;

// Nothing once the mail is written, else why it could not be.
std::optional<std::string> sendPasswordReset(const std::string& email, const std::string& code);
std::optional<std::string> sendVerification(const std::string& email, const std::string& code);
}  // namespace LocalAuthMail
