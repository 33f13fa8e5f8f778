#pragma once
#include <memory>

#include "shell/media/ZVMailComposerDelegate.h"

// What became of a request to mail a backup.
enum class EmailBackupResult {
    // The mail screen is up with the archive attached.
    Presented,
    // The device has no mail account: the caller tells the user to set one up.
    CannotSendMail,
    // The archive could not be made (1001, 1002): the user has been shown the
    // code's text; no mail was composed.
    BackupFailed,
};

// Mails the backup archive through the mail composer and, once the mail screen
// closes without an error, records the backup date in the cloud profile.
// Made with std::make_shared; the composer keeps it alive until it closes.
class EmailBackup : public ZVMailComposerDelegate, public std::enable_shared_from_this<EmailBackup> {
public:
    // Makes the archive, then presents the mail with it from the key window's
    // root controller when the device can send mail.
    EmailBackupResult sendBackupToEmail();
    // From the mail screen: nullptr when it closed without an error (sent,
    // saved or cancelled), which records the backup date.
    void didFinishWithResult(const std::shared_ptr<NSError>& error) override;
};
