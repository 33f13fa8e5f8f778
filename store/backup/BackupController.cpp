/*
 * Makes the backup archive through BackupProcess and hands it on as bytes or as a path. Both ways
 * generate first and look at the result code before touching the file, so the outcome reaches the
 * caller even when no archive does. The size and existence checks work on the same archive path.
 */
#include "store/backup/BackupController.h"

#include <unistd.h>

#include "platform/foundation/StringFormat.h"
#include "store/logging/FileLogger.h"

namespace {
float megabytes(std::uint64_t bytes) { return static_cast<float>(bytes) / 1024.0f / 1024.0f; }
}  // namespace

BackupController::BackupController()
    : backupProcess_(std::make_shared<BackupProcess>()), appErrorCode_(AppErrorCode::instance()) {}

std::optional<Bytes> BackupController::getBackupData(std::shared_ptr<AppError>* result) {
    auto made = backupProcess_->generateBackup();
    if (result) *result = made;
    // InvalidFileSize is not tested here, so an archive with that result is still read and
    // returned; the caller learns of it only through `*result`.
    if (made->code_ == BackupErrorCode::SqliteNotFound || made->code_ == BackupErrorCode::ZipNotFound)
        return std::nullopt;
    auto bytes = NSFileManager::contentsAtPath(backupProcess_->backupZipPath_);
    if (!bytes) FileLogger::instance().writeToTextFileWithText("Backup: cannot read " + backupProcess_->backupZipPath_);
    return bytes;
}

std::optional<std::filesystem::path> BackupController::getBackupFile(std::shared_ptr<AppError>* result) {
    auto made = backupProcess_->generateBackup();
    if (result) *result = made;
    if (made->code_ == BackupErrorCode::SqliteNotFound || made->code_ == BackupErrorCode::ZipNotFound)
        return std::nullopt;
    const std::filesystem::path archive = backupProcess_->backupZipPath_;
    // Checks read permission without loading the archive, which the caller reads later.
    if (::access(archive.c_str(), R_OK) != 0) {
        FileLogger::instance().writeToTextFileWithText("Backup: cannot read " + archive.string());
        return std::nullopt;
    }
    return archive;
}

bool BackupController::isFileExist() const { return backupProcess_->isFileExist(backupProcess_->backupZipPath_); }

float BackupController::getBackupDataSize() {
    auto bytes = getBackupData();
    // Calling this replaces the archive on disk; when no bytes come back the size is 0.
    float size = megabytes(bytes ? bytes->size() : 0);
    FileLogger::instance().writeToTextFileWithText(stringWithFormat("File size is : %.2f MB", size));
    return size;
}

float BackupController::getFileSize() const {
    float size = megabytes(backupProcess_->getFileSize(backupProcess_->backupZipPath_));
    FileLogger::instance().writeToTextFileWithText(stringWithFormat("GetFileSize %f", size));
    return size;
}
