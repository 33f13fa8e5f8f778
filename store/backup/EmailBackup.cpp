#include "store/backup/EmailBackup.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shell/media/ZVMailComposer.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"
#include "store/backup/BackupController.h"
#include "store/backup/BackupDataHandler.h"
#include "store/backup/StandaloneAlert.h"
#include "store/logging/FileLogger.h"

namespace {
const char* const kBackupMailBody =
    "To restore all trip data in this backup file: \n\n 1. Open this email from your device [iPhone / iPod / "
    "iPad].\n\n 2. Tap on the backup file [Drivlo.dlb file attached with this mail].\n\n3. You will be asked with an "
    "option to open the backup file with the Drivlo App.\n\n 4.Open the backup file with Drivlo to import the "
    "backup.\n\n 5. Warning: Restoring the backup file will replace all the existing trips data.";

void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }
}  // namespace

EmailBackupResult EmailBackup::sendBackupToEmail() {
    BackupController controller;
    std::shared_ptr<AppError> made;
    // The mail takes the archive from its file as it is written: the archive of
    // years of trips is never held in memory.
    auto archive = controller.getBackupFile(&made);
    if (!archive) {
        // No archive (or one that cannot be read) is a failed backup, never a mail without one.
        auto failure = made->code_ == BackupErrorCode::SqliteNotFound
                           ? made
                           : controller.appErrorCode_->getError(BackupErrorCode::ZipNotFound);
        StandaloneAlert::show("", failure->appErrMessage_->userMessage_, "OK");
        return EmailBackupResult::BackupFailed;
    }
    const double size = static_cast<double>(NSFileManager::fileSize(archive->string()).value_or(0));
    log(stringWithFormat("File size is : %.2f MB", size / 1024.0 / 1024.0));

    auto subject = stringWithFormat("Drivlo Backup - %@", ZVDateTimeUtils::stringFromDate(NSDate::date()));
    auto composer = ZVMailComposer::initWithSubject(subject, kBackupMailBody, "Drivlo", {}, archive, "DLB");
    composer->mailComposeDelegate_ = shared_from_this();
    if (!composer->canSendMail_) return EmailBackupResult::CannotSendMail;

    auto window = AppConstants::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) {
        log("Backup: there is no screen to present the mail from");
        return EmailBackupResult::CannotSendMail;
    }
    root->presentViewController(composer, true, nullptr);
    return EmailBackupResult::Presented;
}

void EmailBackup::didFinishWithResult(const std::shared_ptr<NSError>& error) {
    if (error) {
        log("Backup mail failed: " + error->localizedDescription());
        return;
    }
    BackupDataHandler().sendLastManualBackupDate();
}
