#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "store/backup/AppErrorCode.h"

// Makes the backup archive "Drivlo.dlb" in Application Support: the store's
// three files, each one deflated entry under its own name.
class BackupProcess {
public:
    BackupProcess();

    // 1001 when there is no "Dorod.sqlite" (an earlier archive is left as it
    // is); 1002 when the archive could not be made (nothing half-written is
    // left); 1003 when it does not hold the store's files whole (the archive
    // is still there); else 1004. The open store's "-wal" file is first
    // written into the main file (a checkpoint), so "Dorod.sqlite" in the
    // archive is a whole store.
    std::shared_ptr<AppError> generateBackup();
    bool isFileExist(const std::string& path) const;
    // 0 for a missing file.
    std::uint64_t getFileSize(const std::string& path) const;

    std::string sqlitePath_;
    std::string storePathShm_;
    std::string storePathWal_;
    std::string backupZipPath_;
    std::shared_ptr<AppErrorCode> appErrorCode_;

private:
    void checkpointStore() const;
    bool writeArchive() const;
    // The archive read back: an entry of each store file, as long as the file,
    // and the main file not empty.
    bool holdsWholeStore() const;
};
