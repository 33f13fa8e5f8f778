#include "store/backup/BackupProcess.h"

#include <filesystem>

#include "platform/data/NSManagedObjectContext.h"
#include "platform/foundation/NSFileManager.h"
#include "store/AppCentral.h"
#include "store/backup/BackupRestoreConstant.h"
#include "store/backup/ZipArchiveReader.h"
#include "store/backup/ZipArchiveWriter.h"
#include "store/logging/FileLogger.h"

namespace {
void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }
}  // namespace

BackupProcess::BackupProcess() : appErrorCode_(AppErrorCode::instance()) {
    std::filesystem::path support = BackupRestoreConstant::getApplicationSupportPath();
    sqlitePath_ = (support / "Dorod.sqlite").string();
    storePathShm_ = (support / "Dorod.sqlite-shm").string();
    storePathWal_ = (support / "Dorod.sqlite-wal").string();
    backupZipPath_ = (support / "Drivlo.dlb").string();
}

bool BackupProcess::isFileExist(const std::string& path) const { return NSFileManager::fileExistsAtPath(path); }

std::uint64_t BackupProcess::getFileSize(const std::string& path) const {
    return NSFileManager::fileSize(path).value_or(0);
}

std::shared_ptr<AppError> BackupProcess::generateBackup() {
    auto result = [this](long code) {
        auto error = appErrorCode_->getError(code);
        if (code != BackupErrorCode::AOk) log(error->appErrMessage_->message_);
        return error;
    };
    if (!isFileExist(sqlitePath_)) return result(BackupErrorCode::SqliteNotFound);
    checkpointStore();
    if (!writeArchive() || !isFileExist(backupZipPath_)) return result(BackupErrorCode::ZipNotFound);
    if (!holdsWholeStore()) return result(BackupErrorCode::InvalidFileSize);
    return result(BackupErrorCode::AOk);
}

void BackupProcess::checkpointStore() const {
    // Without it the newest saved changes may sit only in "-wal"; the archive
    // carries that file too, so a refused checkpoint still leaves a whole backup.
    auto context = AppCentral::instance().getContext();
    if (!context) return;
    if (auto refusal = context->checkpoint()) log("Backup: the store was not checkpointed: " + *refusal);
}

bool BackupProcess::writeArchive() const {
    std::string error;
    auto archive = ZipArchiveWriter::create(backupZipPath_, &error);
    if (!archive) {
        log("Backup: " + error);
        return false;
    }
    std::optional<std::string> failure;
    for (const auto& path : {sqlitePath_, storePathShm_, storePathWal_}) {
        failure = archive->addFile(std::filesystem::path(path).filename().string(), path);
        if (failure) break;
    }
    if (!failure) failure = archive->close();
    if (!failure) return true;
    log("Backup: " + *failure);
    archive.reset();
    // Half an archive must not pass for a backup.
    std::error_code ec;
    std::filesystem::remove(backupZipPath_, ec);
    return false;
}

bool BackupProcess::holdsWholeStore() const {
    // However small a store packs (a new one is a few kilobytes), its archive
    // is of the right size when each entry is as long as its file: read back,
    // so a short write shows, and with a main file that is not empty, which
    // no store is.
    std::string error;
    auto archive = ZipArchiveReader::open(backupZipPath_, &error);
    if (!archive) {
        log("Backup: " + error);
        return false;
    }
    const std::string sources[] = {sqlitePath_, storePathShm_, storePathWal_};
    const auto& entries = archive->entries();
    if (entries.size() != std::size(sources)) return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name != std::filesystem::path(sources[i]).filename().string()) return false;
        if (entries[i].uncompressedSize != getFileSize(sources[i])) return false;
    }
    return entries.front().uncompressedSize > 0;
}
