#include "store/backup/RestoreProcess.h"

#include <array>
#include <fstream>
#include <string_view>
#include <set>

#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/UserNotice.h"
#include "store/AppCentral.h"
#include "store/AppDelegateStore.h"
#include "store/DorodModel.h"
#include "store/backup/BackupRestoreConstant.h"
#include "store/backup/StandaloneAlert.h"
#include "store/backup/StoreFileSwap.h"
#include "store/backup/ZipArchiveReader.h"
#include "store/logging/FileLogger.h"

namespace fs = std::filesystem;

namespace {
const std::array<std::string, 3> kStoreFiles = {"Dorod.sqlite", "Dorod.sqlite-wal", "Dorod.sqlite-shm"};
const char* const kOriginalExtension = ".org";
// Where a swap keeps the files it replaces until it has succeeded.
const char* const kHoldingFolder = "Replaced";

void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }

bool isStoreFileName(const std::string& name) {
    for (const auto& expected : kStoreFiles)
        if (name == expected) return true;
    return false;
}

// An entry name fit for a log line: control bytes shown as "?".
std::string printable(const std::string& name) {
    std::string out;
    for (unsigned char c : name) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    return out;
}

fs::path original(const fs::path& live) { return live.string() + kOriginalExtension; }

// Relative to the store's folder, as the swap records its moves.
fs::path holdingFolder() { return fs::path("Unzipped") / kHoldingFolder; }

// A move of a restore or an undo, and its step: a restore holds the undo
// files (0), moves the store aside to them (1) and puts the unpacked files in
// its place (2); an undo holds the store (0) and puts the undo files back (1).
struct OwnMove {
    bool undo;
    int step;
};
std::optional<OwnMove> ownMove(const StoreFileSwap::Move& move) {
    const fs::path unzipped = "Unzipped";
    for (const auto& name : kStoreFiles) {
        const fs::path live = name, org = original(name);
        if (move == StoreFileSwap::Move{org, holdingFolder() / org}) return OwnMove{false, 0};
        if (move == StoreFileSwap::Move{live, org}) return OwnMove{false, 1};
        if (move == StoreFileSwap::Move{unzipped / live, live}) return OwnMove{false, 2};
        if (move == StoreFileSwap::Move{live, holdingFolder() / live}) return OwnMove{true, 0};
        if (move == StoreFileSwap::Move{org, live}) return OwnMove{true, 1};
    }
    return std::nullopt;
}

// A path of a journal fit for a message: control bytes shown as "?", and not too long.
std::string shown(const fs::path& path) {
    const auto text = printable(path.string());
    return "\"" + (text.size() > 100 ? text.substr(0, 100) + "..." : text) + "\"";
}

// Why a journal's moves are not those of one restore or undo, in the order it
// makes them: putting back a planted journal could otherwise move the store
// aside under any name, or have its "-wal" discarded.
std::optional<std::string> notOwnMoves(const std::vector<StoreFileSwap::Move>& moves) {
    std::optional<bool> undo;
    int step = 0;
    bool storeAside = false;
    std::set<StoreFileSwap::Move> seen;
    for (const auto& move : moves) {
        const auto own = ownMove(move);
        const auto named = shown(move.first) + " to " + shown(move.second);
        if (!own) return "the journal names a move of " + named + ", which no restore makes";
        if ((undo && *undo != own->undo) || own->step < step || !seen.insert(move).second)
            return "the journal's move of " + named + " is out of the order a restore makes its moves";
        // The store is always there when a swap starts: it goes aside before anything takes its place.
        if (isStoreFileName(move.second.string()) && !storeAside)
            return "the journal puts " + shown(move.first) + " in the store's place without moving the store aside";
        storeAside = storeAside || move.first == kStoreFiles[0];
        undo = own->undo;
        step = own->step;
    }
    return std::nullopt;
}
}  // namespace

RestoreProcess::RestoreProcess() : appErrCode_(AppErrorCode::instance()) {}

fs::path RestoreProcess::supportPath() const { return BackupRestoreConstant::getApplicationSupportPath(); }

fs::path RestoreProcess::unzippedPath() const { return supportPath() / "Unzipped"; }

std::string RestoreProcess::ErrorMessage(const std::string& zipError) {
    log(stringWithFormat("Error message %@", zipError));
    return zipError;
}

void RestoreProcess::emptyUnzipped() {
    std::error_code ec;
    fs::remove_all(unzippedPath(), ec);
    fs::create_directories(unzippedPath(), ec);
    if (ec) log("Restore: cannot make " + unzippedPath().string() + ": " + ec.message());
}

bool RestoreProcess::refuse(const std::string& archive, const std::string& why, ArchiveFault fault) {
    log("Restore: the archive " + archive + " is refused: " + why);
    archiveFault_ = fault;
    emptyUnzipped();
    return false;
}

bool RestoreProcess::refuseUnopened(const std::string& archive, const std::string& why) {
    std::ifstream file(archive, std::ios::binary);
    char start[4] = {};
    if (!file || !file.read(start, sizeof start)) {
        // Empty, or nothing there to read.
        std::error_code ec;
        const bool empty = fs::is_regular_file(archive, ec) && fs::file_size(archive, ec) == 0 && !ec;
        return refuse(archive, why, empty ? ArchiveFault::NotABackup : ArchiveFault::Unreadable);
    }
    const bool zip = std::string_view(start, sizeof start) == std::string_view("PK\x03\x04", 4);
    return refuse(archive, why, zip ? ArchiveFault::Damaged : ArchiveFault::NotABackup);
}

bool RestoreProcess::unzipFileFor(const std::string& fileURL) {
    // Nothing of an earlier archive may mix with this one.
    emptyUnzipped();
    archiveFault_ = ArchiveFault::None;
    auto archive = BackupRestoreConstant::pathFromFileURL(fileURL);
    if (archive.empty()) return refuse(fileURL, "it is not a file URL");

    std::string error;
    auto reader = ZipArchiveReader::open(archive, &error);
    if (!reader) return refuseUnopened(archive, ErrorMessage(error));

    std::set<std::string> seen;
    std::uint64_t claimed = 0;
    for (const auto& entry : reader->entries()) {
        if (!isStoreFileName(entry.name))
            return refuse(archive, "the entry \"" + printable(entry.name) + "\" is not one of the store's files");
        if (!seen.insert(entry.name).second) return refuse(archive, "the entry \"" + entry.name + "\" is there twice");
        if (entry.encrypted) return refuse(archive, "the entry \"" + entry.name + "\" has a password");
        claimed += entry.uncompressedSize;
        if (claimed > maxUnpackedBytes_)
            return refuse(archive, "it unpacks to more than " + std::to_string(maxUnpackedBytes_) + " bytes");
    }
    std::uint64_t unpacked = 0;
    for (size_t i = 0; i < reader->entries().size(); ++i) {
        const auto& name = reader->entries()[i].name;
        std::uint64_t written = 0;
        // The sizes an archive claims may lie: the limit holds for the bytes themselves.
        if (auto failure = reader->extract(i, unzippedPath() / name, maxUnpackedBytes_ - unpacked, &written))
            return refuse(archive, "the entry \"" + name + "\" cannot be unpacked: " + ErrorMessage(*failure),
                          ArchiveFault::Damaged);
        unpacked += written;
    }
    return true;
}

void RestoreProcess::removeFile(const std::string& path) {
    if (!NSFileManager::fileExistsAtPath(path)) return;
    if (auto failure = NSFileManager::removeItemAtPath(path)) log("Failed to remove '" + path + "': " + *failure);
}

bool RestoreProcess::renameFileFrom(const std::string& from, const std::string& to) {
    if (auto failure = NSFileManager::moveItemAtPath(from, to)) {
        log(stringWithFormat("Failed to move '%@' to '%@': %@", from, to, *failure));
        return false;
    }
    return true;
}

bool RestoreProcess::isOriginalExists() const {
    return NSFileManager::fileExistsAtPath(original(supportPath() / kStoreFiles[0]).string());
}

void RestoreProcess::closeStore() {
    if (auto delegate = AppCentral::instance().getDelegate()) delegate->closeStore();
}

bool RestoreProcess::reopenStore() {
    auto delegate = AppCentral::instance().getDelegate();
    return !delegate || delegate->reopenStore();
}

std::shared_ptr<AppError> RestoreProcess::restoreFailed(long code, const std::string& why) {
    auto error = appErrCode_->getError(code);
    log(error->appErrMessage_->message_ + " " + why);
    if (code != RestoreErrorCode::UnzipFileNotFound) return error;
    // A refused archive says why: trying it again would not help.
    const char* message = "Restore not successful! Please try again.";
    if (archiveFault_ == ArchiveFault::NotABackup) message = "Restore not successful: this file is not a Drivlo backup.";
    if (archiveFault_ == ArchiveFault::Damaged) message = "Restore not successful: the backup is damaged.";
    if (archiveFault_ == ArchiveFault::Unreadable) message = "Restore not successful: the file cannot be read.";
    StandaloneAlert::show("", message, "OK");
    return error;
}

void RestoreProcess::setAsideLeftovers(StoreFileSwap& swap) {
    // Every live file was moved aside before the failed opening, so a store
    // file in place that no move put there was made by that opening ("-wal",
    // "-shm"). It must go before the files are put back: SQLite would take a
    // "-wal" left beside another store as that store's own. It is set aside,
    // never deleted.
    for (const auto& name : kStoreFiles) {
        auto live = supportPath() / name;
        if (!swap.movedInto(live) && NSFileManager::fileExistsAtPath(live.string())) swap.setAside(live);
    }
}

std::shared_ptr<AppError> RestoreProcess::restore() {
    const auto support = supportPath();
    const auto unpacked = unzippedPath() / kStoreFiles[0];
    if (!NSFileManager::fileExistsAtPath(unpacked.string())) {
        emptyUnzipped();
        // An archive that unpacked whole but without the store holds no backup.
        if (archiveFault_ == ArchiveFault::None) archiveFault_ = ArchiveFault::NotABackup;
        return restoreFailed(RestoreErrorCode::UnzipFileNotFound, "");
    }
    // Refused before anything is replaced: no archive may leave the application unable to start.
    if (auto why = NSPersistentContainer::validateStoreFile(unpacked, dorodModel())) {
        emptyUnzipped();
        // A store that fails its check is damaged; a file that is no database at all is no backup.
        const bool damaged = why->find(" is damaged: ") != std::string::npos &&
                             why->find("file is not a database") == std::string::npos;
        archiveFault_ = damaged ? ArchiveFault::Damaged : ArchiveFault::NotABackup;
        return restoreFailed(RestoreErrorCode::UnzipFileNotFound,
                             "The archive holds no store of this application: " + *why);
    }

    closeStore();
    StoreFileSwap swap(support, holdingFolder(),
                       [this](const std::string& from, const std::string& to) { return renameFileFrom(from, to); });
    bool moved = true;
    // The undo files of an earlier restore stay until this one has succeeded.
    for (const auto& name : kStoreFiles)
        if (moved && NSFileManager::fileExistsAtPath(original(support / name).string()))
            moved = swap.hold(original(support / name));
    for (const auto& name : kStoreFiles)
        if (moved && NSFileManager::fileExistsAtPath((support / name).string()))
            moved = swap.move(support / name, original(support / name));
    for (const auto& name : kStoreFiles)
        if (moved && NSFileManager::fileExistsAtPath((unzippedPath() / name).string()))
            moved = swap.move(unzippedPath() / name, support / name);

    return finishSwap(swap, moved, RestoreErrorCode::UnzipFileNotFound, "The restored store does not open.");
}

std::shared_ptr<AppError> RestoreProcess::undoRestore() {
    const auto support = supportPath();
    if (!isOriginalExists()) return restoreFailed(RestoreErrorCode::OrginalNotFound, "");

    closeStore();
    StoreFileSwap swap(support, holdingFolder(),
                       [this](const std::string& from, const std::string& to) { return renameFileFrom(from, to); });
    bool moved = true;
    for (const auto& name : kStoreFiles)
        if (moved && NSFileManager::fileExistsAtPath((support / name).string())) moved = swap.hold(support / name);
    for (const auto& name : kStoreFiles)
        if (moved && NSFileManager::fileExistsAtPath(original(support / name).string()))
            moved = swap.move(original(support / name), support / name);

    return finishSwap(swap, moved, RestoreErrorCode::OrginalNotFound, "The original store does not open.");
}

bool RestoreProcess::putBackInterruptedSwap() {
    std::string refusal;
    auto refused = [&] {
        // One line: the journal was set aside and nothing moved.
        SystemLog::notice("A restore was cut off before it finished, but its record of the moves is refused (" +
                          refusal + "); nothing was moved.");
        return false;
    };
    auto swap = StoreFileSwap::resume(
        supportPath(), holdingFolder(),
        [this](const std::string& from, const std::string& to) { return renameFileFrom(from, to); }, notOwnMoves,
        [](const fs::path& relative) { return isStoreFileName(relative.string()); }, &refusal);
    if (!swap) return refusal.empty() ? false : refused();
    // Once the store's main file was moved into its place the store may have
    // been opened on it: its companions that no move put there were made by
    // that opening, and go aside before the files are put back. Only when the
    // main file is the very one the swap moved in: beside any other store they
    // are that store's own.
    std::vector<fs::path> leftovers;
    if (swap->holdsWhatItMoved(supportPath() / kStoreFiles[0]))
        for (const auto& name : kStoreFiles)
            if (NSFileManager::fileExistsAtPath((supportPath() / name).string()) &&
                !swap->holdsWhatItMoved(supportPath() / name))
                leftovers.push_back(supportPath() / name);
    if (auto mismatch = swap->matchDisk(leftovers)) {
        refusal = *mismatch;
        return refused();
    }
    bool whole = true;
    for (const auto& leftover : leftovers) whole = whole && swap->setAside(leftover);
    // A leftover still in place would be taken as the store's own: nothing is put back beside it.
    whole = whole && swap->rollBack();
    SystemLog::notice(whole ? "A restore was cut off before it finished: the store is as it was before it."
                            : "A restore was cut off before it finished, and not every file could be put back; "
                              "trying again at the next start.");
    return whole;
}

// Keeps the swapped files when the store opens on them; otherwise puts every
// file back, reopens what was there before and reports why.
std::shared_ptr<AppError> RestoreProcess::finishSwap(StoreFileSwap& swap, bool moved, long failureCode,
                                                     const std::string& notOpening) {
    if (moved && reopenStore()) {
        swap.commit();
        return appErrCode_->getError(RestoreErrorCode::AOk);
    }
    if (moved) {
        closeStore();
        setAsideLeftovers(swap);
    }
    bool putBack = swap.rollBack();
    bool reopenedPrevious = reopenStore();
    std::string why = moved ? notOpening : "The store files could not be moved.";
    if (!putBack) why += " Not every file could be put back.";
    if (!reopenedPrevious) why += " The store does not open.";
    return restoreFailed(failureCode, why);
}
