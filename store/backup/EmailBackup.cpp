#include "store/backup/EmailBackup.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/SystemLog.h"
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
// The steps on this system: the mail is read on the computer, and the file
// manager opens the backup with Drivlo (install-desktop) or the command does.
const char* const kBackupMailBody =
    "To restore all trip data in this backup file: \n\n 1. Open this email on the computer where Drivlo is "
    "installed.\n\n 2. Save the backup file [Drivlo.dlb file attached with this mail].\n\n3. Open the saved file with "
    "Drivlo: double-click it in the file manager, or run \"drivlo open-file\" with the file's path.\n\n 4. Answer Yes "
    "when Drivlo asks whether to restore it.\n\n 5. Warning: Restoring the backup file will replace all the existing "
    "trips data.";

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
        SystemLog::writeEachLine("Backup mail failed: ", error->localizedDescription());
        return;
    }
    BackupDataHandler().sendLastManualBackupDate();
}
