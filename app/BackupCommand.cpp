#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/mail/MailOutbox.h"
#include "store/backup/EmailBackup.h"

namespace Commands {
int backup() {
    auto backup = std::make_shared<EmailBackup>();
    const auto result = backup->sendBackupToEmail();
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
    // The user taps Send.
    const auto before = MailOutbox::messages().size();
    MailComposeDriver::finish(composer, MFMailComposeResultSent);
    settle(1);
    const auto messages = MailOutbox::messages();
    if (messages.size() == before) {
        std::puts("The backup mail could not be sent.");
        return 1;
    }
    std::printf("Backup mailed: %s\n", messages.back().c_str());
    return 0;
}
}  // namespace Commands
