#pragma once
#include <map>
#include <memory>

#include "store/backup/AppError.h"

// The result codes of making a backup archive.
struct BackupErrorCode {
    static constexpr long SqliteNotFound = 1001;
    static constexpr long ZipNotFound = 1002;
    static constexpr long InvalidFileSize = 1003;
    static constexpr long AOk = 1004;
};

// The result codes of a restore and of its undo.
struct RestoreErrorCode {
    static constexpr long UnzipFileNotFound = 1011;
    static constexpr long OrginalNotFound = 1012;
    static constexpr long AOk = 1013;
};

// The one table of result codes with their texts.
class AppErrorCode {
public:
    AppErrorCode();
    // The shared table.
    static std::shared_ptr<AppErrorCode> instance();

    // A new AppError with the code and the table's texts (no texts for an unknown code).
    std::shared_ptr<AppError> getError(long code) const;

    std::shared_ptr<BackupErrorCode> backupErrCode_;
    std::shared_ptr<RestoreErrorCode> restoreErrCode_;
    std::map<long, std::shared_ptr<AppErrorMessage>> errorDict_;
};
