/*
 * Drives the backup mail from composing to the final report. The composer is addressed to the
 * signed-in user and finished as sent, then its outcome is awaited and turned into a printed line
 * and an exit status. Failures that come after the sending also print what mail is still waiting.
 */
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/TerminalText.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailDispatch.h"
#include "platform/mail/MailFailureText.h"
#include "platform/mail/MailOutbox.h"
#include "platform/mail/MailSetAside.h"
#include "platform/mail/MailTransport.h"
#include "store/backup/EmailBackup.h"

namespace {
// Prints nothing when the text for the waiting mail is empty, so callers need no check of their
// own.
void sayWaiting() {
    const auto waiting = MailFailureText::waiting(MailOutbox::waiting());
    if (!waiting.empty()) std::printf("%s\n", TerminalText::escaped(waiting).c_str());
}

}  // namespace

namespace Commands {
int backup() {
    auto backup = std::make_shared<EmailBackup>();
    const auto result = backup->sendBackupToEmail();
    // Gives the composer time to come on screen before it is looked for below; this runs before
    // the result is examined, so failures are preceded by it too.
    settle(1);
    if (result == EmailBackupResult::CannotSendMail) {
        std::puts("Please configure your mail account");
        return 1;
    }
    if (result == EmailBackupResult::BackupFailed) return 1;
    auto composer = MailComposeDriver::presentedComposer();
    if (!composer) {
        std::puts("The mail screen did not open.");
        return 1;
    }
    // The person mails the backup to their own address and taps Send.
    const auto user = FIRAuth::auth().currentUser();
    // With no user or no address the composer is left unfinished, so nothing is handed on for
    // sending.
    if (!user || user->email.empty()) {
        std::puts("The backup mail was not sent: nobody is signed in to send it to.");
        return 1;
    }
    composer->setToRecipients({user->email});
    MailComposeDriver::finish(composer, MFMailComposeResultSent);
    const auto wait = mailAnswerGuard();
    // The composer's outcome stays empty until an answer has come, so its presence ends the wait.
    const bool answered = waitForAnswer([&] { return composer->outcome().has_value(); }, wait);
    // Mail kept from before that went out meanwhile is let finish too.
    waitForAnswer([] { return !MailDispatch::busy(); }, wait);
    // Lets an alert about the outcome appear before it is acknowledged; the report below is
    // printed after that.
    settle(1);
    acknowledgeAlerts();
    const auto outcome = composer->outcome();
    if (!answered || !outcome) {
        std::printf("The backup mail could not be sent: the mail program did not answer within %lld seconds.\n",
                    static_cast<long long>(MailTransport::answerWait().count()));
        sayWaiting();
        return 1;
    }
    // Tested before the result, so that a message set aside is reported together with the file it
    // went to rather than by the general failure line.
    if (outcome->setAside) {
        std::printf("The backup mail could not be sent: %s\n",
                    TerminalText::escapedLines(MailSetAside::text(outcome->failure, outcome->file)).c_str());
        sayWaiting();
        return 1;
    }
    if (outcome->result != MFMailComposeResultSent) {
        std::printf("The backup mail could not be sent: %s\n", TerminalText::escapedLines(outcome->failure).c_str());
        sayWaiting();
        return 1;
    }
    // Counts as success although nothing was mailed: the copy is in the Outbox, so the status is
    // 0.
    if (outcome->keptWhileOff) {
        std::printf("Mail sending is off: the backup mail was kept in the Outbox: %s\n", TerminalText::escaped(outcome->file.string()).c_str());
        return 0;
    }
    const auto address = TerminalText::escaped(user->email);
    // An empty path still means the mail was sent; only its copy is missing, and the outcome's
    // notKept text says why.
    if (outcome->file.empty())
        std::printf("Backup mailed to %s; no copy of it was kept (%s)\n", address.c_str(),
                    TerminalText::escaped(outcome->notKept).c_str());
    else
        std::printf("Backup mailed to %s: %s\n", address.c_str(), TerminalText::escaped(outcome->file.string()).c_str());
    sayWaiting();
    return 0;
}
}  // namespace Commands
