/*
 * Composes the two account mails, each a fixed English text around a one-time code, and hands them
 * to the device's outbox. Both public functions only supply subject, body and a short label. The
 * shared helper builds the message, writes it and logs the outcome, and its result goes back to
 * the caller unchanged.
 */
#include "platform/cloud/LocalAuthMail.h"

#include "platform/foundation/UserNotice.h"
#include "platform/mail/MailOutbox.h"

namespace {
// `what` names the kind of mail for the log lines only and never appears in the mail. The texts
// come by value so they can be moved into the message.
std::optional<std::string> deliver(const std::string& email, std::string subject, std::string body,
                                   const std::string& what) {
    MailMessage message;
    // From the account's own address, as the application's other mails: a
    // made-up sender of this machine would be refused or bounced by a real
    // mail server, and the person's mail program sends for that address.
    message.senderAddress = email;
    message.toRecipients = {email};
    message.subject = std::move(subject);
    message.body = std::move(body);
    std::filesystem::path written;
    // `written` is filled through the pointer, so it is read only after a failure has been ruled
    // out.
    if (auto failure = MailOutbox::deliver(message, &written)) {
        SystemLog::notice("The " + what + " mail could not be written: " + *failure);
        return failure;
    }
    SystemLog::notice("The " + what + " mail is in the outbox: " + written.string());
    return std::nullopt;
}
}  // namespace

namespace LocalAuthMail {
// The hour named in the text is plain wording that matches kPasswordResetLifetime (3600 s);
// changing one means changing the other.
std::optional<std::string> sendPasswordReset(const std::string& email, const std::string& code) {
    return deliver(email, "Reset your password for Drivlo",
                   "Hello,\n\n"
                   "Someone asked to reset the password of the Drivlo account " + email + ".\n\n"
                   "To choose a new password, open Drivlo, tap \"Forgot password?\" on the sign-in screen, "
                   "then \"Enter Code\", and type this code with your new password:\n\n"
                   "    " + code + "\n\n"
                   "The code works once, within one hour of this mail.\n\n"
                   "If you did not ask for this, you can ignore this mail: your password stays as it is.\n\n"
                   "Your Drivlo team\n",
                   "password reset");
}

// The three days in the text match kVerificationLifetime, 3 * 86400 = 259200 s, and must be kept
// in step with it by hand.
std::optional<std::string> sendVerification(const std::string& email, const std::string& code) {
    return deliver(email, "Verify your email for Drivlo",
                   "Hello,\n\n"
                   "Thank you for signing up for Drivlo with " + email + ".\n\n"
                   "To confirm that this address is yours, run this command while Drivlo is closed:\n\n"
                   "    drivlo verify-email " + code + "\n\n"
                   "The code works once, within three days of this mail.\n\n"
                   "If you did not sign up, you can ignore this mail.\n\n"
                   "Your Drivlo team\n",
                   "address verification");
}
}  // namespace LocalAuthMail
