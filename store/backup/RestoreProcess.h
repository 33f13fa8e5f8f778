#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "store/backup/AppErrorCode.h"

class StoreFileSwap;

// Swaps the live store for the one in a backup archive, keeping the replaced
// files (".org") for one undo. Every step either completes or leaves the store
// files as they were, and the store open.
class RestoreProcess {
public:
    // The most an archive may unpack to, all entries together.
    static constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t(1) << 30;

    RestoreProcess();
    virtual ~RestoreProcess() = default;

    // Empties "Unzipped", then unpacks the archive at the file URL (or plain
    // path) into it. The archive is outside input: it is refused, and nothing
    // is left in "Unzipped", unless every entry is one of "Dorod.sqlite",
    // "Dorod.sqlite-wal" and "Dorod.sqlite-shm" (each at most once, no
    // password) and all of them unpack, undamaged, to at most
    // maxUnpackedBytes_. True when the files were unpacked.
    bool unzipFileFor(const std::string& fileURL);
    // Puts the unpacked store in place of the live one: 1013 on success; 1011
    // after an alert when there is no unpacked "Dorod.sqlite" or it is not a
    // valid store of this application (both refused before anything is
    // replaced, "Unzipped" then emptied; the alert says why: the archive is
    // not a Drivlo backup, is damaged, or cannot be read), or when the swap or
    // the reopening fails ("Restore not successful! Please try again."), which
    // puts every file back and reopens the store as it was.
    std::shared_ptr<AppError> restore();
    // Puts the ".org" files back: 1013 on success; 1012 when there is no
    // "Dorod.sqlite.org", or when the swap or the reopening fails, which puts
    // the restored files back and reopens them.
    std::shared_ptr<AppError> undoRestore();
    // At start, before the store opens: a restore or undo whose swap was cut off
    // (the process killed half way) is put back, so the store is the one from
    // before it, never a missing one; the user is told. False when there was
    // none, when its journal is refused as naming files outside the store's
    // folder (the user is told, nothing is moved), or when a file could not be
    // put back (tried again at the next start).
    bool putBackInterruptedSwap();
    // Whether an undo is possible: "Dorod.sqlite.org" exists. After a clean
    // close the store has no "-wal" or "-shm" file, so neither is needed.
    bool isOriginalExists() const;
    // Removes the file when it exists; a failure is logged and otherwise ignored.
    void removeFile(const std::string& path);
    // Moves a file; a failure is logged as "Failed to move '%@' to '%@': %@"
    // and answered false.
    virtual bool renameFileFrom(const std::string& from, const std::string& to);
    // Logs the zip layer's error text as "Error message %@" and returns it.
    std::string ErrorMessage(const std::string& zipError);

    std::shared_ptr<AppErrorCode> appErrCode_;
    std::uint64_t maxUnpackedBytes_ = kMaxUnpackedBytes;

protected:
    // The store is closed while its files are moved, then opened on the files
    // in place, its context going to AppCentral; false when they do not load.
    virtual void closeStore();
    virtual bool reopenStore();

private:
    // Why the last archive was refused, for the person: what they can do differs.
    enum class ArchiveFault { None, NotABackup, Damaged, Unreadable };
    ArchiveFault archiveFault_ = ArchiveFault::None;
    // Refuses an archive that could not be opened as one: a zip archive cut
    // short is damaged, a file that is none is no backup.
    bool refuseUnopened(const std::string& archive, const std::string& why);

    std::filesystem::path supportPath() const;
    std::filesystem::path unzippedPath() const;
    void emptyUnzipped();
    // Refuses an archive: logs why, keeps `fault` for the alert and leaves "Unzipped" empty.
    bool refuse(const std::string& archive, const std::string& why, ArchiveFault fault = ArchiveFault::NotABackup);
    std::shared_ptr<AppError> restoreFailed(long code, const std::string& why);
    void setAsideLeftovers(StoreFileSwap& swap);
    std::shared_ptr<AppError> finishSwap(StoreFileSwap& swap, bool moved, long failureCode,
                                         const std::string& notOpening);
};
