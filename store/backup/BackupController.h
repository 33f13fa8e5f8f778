#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/foundation/NSFileManager.h"
#include "store/backup/BackupProcess.h"

// The backup archive as bytes for the mail, and its size.
class BackupController {
public:
    BackupController();

    // Makes a fresh archive and reads it. Nothing when it could not be made
    // (1001, 1002) or read: an archive left from an earlier backup is never
    // passed off as today's. `*result` gets the making's result.
    std::optional<Bytes> getBackupData(std::shared_ptr<AppError>* result = nullptr);
    // The same without reading it: the fresh archive's path, for a mail that
    // streams it. Nothing in the same cases, or when it is not readable.
    std::optional<std::filesystem::path> getBackupFile(std::shared_ptr<AppError>* result = nullptr);
    // Whether the archive is on disk.
    bool isFileExist() const;
    // In megabytes (bytes / 1024 / 1024): of a freshly made archive, and of the one on disk.
    float getBackupDataSize();
    float getFileSize() const;

    std::shared_ptr<BackupProcess> backupProcess_;
    std::shared_ptr<AppErrorCode> appErrorCode_;
};
