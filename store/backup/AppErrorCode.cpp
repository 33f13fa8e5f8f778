/*
 * Fills a table from result code to log text and user text when constructed, and hands out results
 * built from it. Callers normally share one instance, made on first use, and look up a code to get
 * an object of their own. Codes come from the constants, so a new constant needs an entry here to
 * have texts.
 */
#include "store/backup/AppErrorCode.h"

#include <mutex>

AppErrorCode::AppErrorCode()
    : backupErrCode_(std::make_shared<BackupErrorCode>()), restoreErrCode_(std::make_shared<RestoreErrorCode>()) {
    auto add = [this](long code, const char* message, const char* userMessage) {
        // Assignment by key means a code added twice keeps only its later texts.
        errorDict_[code] = std::make_shared<AppErrorMessage>(AppErrorMessage{message, userMessage});
    };
    add(BackupErrorCode::SqliteNotFound, "Error 1001. Missing SQL-Lite file when taking a backup.",
        "Unable to take a backup due to an error 1001. Please try again!");
    add(BackupErrorCode::ZipNotFound, "Error 1002. Missing zip file after a zip is created when taking a backup.",
        "Unable to take a backup due to an error 1002. Please try again!");
    add(BackupErrorCode::InvalidFileSize, "Error 1003. The file size of backup file is invalid.",
        "Unable to take a backup due to an error 1003. Please try again!");
    add(BackupErrorCode::AOk, "Error 1004. Backup sent to email successfully", "Backup sent to email successfully");
    add(RestoreErrorCode::UnzipFileNotFound,
        "Error 1011. File unzip to the folder Application Support/Unzipped/Dorod.sqlite not found.",
        "Unable to restore the file due to an error 1011. Please try again!");
    add(RestoreErrorCode::OrginalNotFound, "Error 1012. Unable to find the original file",
        "Unable to restore the file due to an error 1012. Please try again!");
    add(RestoreErrorCode::AOk, "No Error occurred. The file restored from email is done successfully.",
        "No Error occurred. The file restored from email is done successfully.");
}

std::shared_ptr<AppErrorCode> AppErrorCode::instance() {
    static std::once_flag once;
    static std::shared_ptr<AppErrorCode> shared;
    // If several threads ask first, one builds the table and the others wait until it is ready.
    std::call_once(once, [] { shared = std::make_shared<AppErrorCode>(); });
    return shared;
}

std::shared_ptr<AppError> AppErrorCode::getError(long code) const {
    auto error = std::make_shared<AppError>();
    error->code_ = code;
    if (auto it = errorDict_.find(code); it != errorDict_.end())
        error->appErrMessage_ = std::make_shared<AppErrorMessage>(*it->second);
    return error;
}
