#include "store/backup/StoreFileSwap.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NoFollowOpen.h"

namespace {
const char* const kJournalName = "moves.journal";
}  // namespace

StoreFileSwap::StoreFileSwap(std::filesystem::path holding, Mover move)
    : holding_(std::move(holding)), move_(std::move(move)) {
    std::error_code ec;
    std::filesystem::remove_all(holding_, ec);
    std::filesystem::create_directories(holding_, ec);
}

StoreFileSwap::StoreFileSwap(std::filesystem::path holding, Mover move, Resumed)
    : holding_(std::move(holding)), move_(std::move(move)) {}

std::optional<StoreFileSwap> StoreFileSwap::resume(const std::filesystem::path& holding, Mover move) {
    StoreFileSwap swap(holding, std::move(move), Resumed{});
    std::ifstream in(swap.journal());
    if (!in) return std::nullopt;
    // One line each: where from, where to. A last line cut off was never moved.
    std::string from, to;
    while (std::getline(in, from) && std::getline(in, to)) swap.done_.emplace_back(from, to);
    return swap;
}

std::filesystem::path StoreFileSwap::journal() const { return holding_ / kJournalName; }

bool StoreFileSwap::writeToJournal(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Written through to the disk before the move, so no move is ever unknown to it.
    const std::string entry = from.string() + "\n" + to.string() + "\n";
    const int fd = NoFollowOpen::file(journal(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    bool written = ::write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    written = ::fsync(fd) == 0 && written;
    return ::close(fd) == 0 && written;
}

bool StoreFileSwap::move(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A path with a line break in it could not be read back.
    if (from.string().find('\n') != std::string::npos || to.string().find('\n') != std::string::npos) return false;
    if (!writeToJournal(from, to)) return false;
    if (!move_(from.string(), to.string())) return false;
    done_.emplace_back(from, to);
    return true;
}

bool StoreFileSwap::hold(const std::filesystem::path& file) { return move(file, holding_ / file.filename()); }

bool StoreFileSwap::movedInto(const std::filesystem::path& path) const {
    for (const auto& [from, to] : done_)
        if (to == path) return true;
    return false;
}

bool StoreFileSwap::rollBack() {
    bool whole = true;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
        if (!NSFileManager::fileExistsAtPath(it->second.string())) continue;
        // Made in the journal but cut off before the move: the file is still where it was.
        if (NSFileManager::fileExistsAtPath(it->first.string())) continue;
        whole = move_(it->second.string(), it->first.string()) && whole;
    }
    done_.clear();
    // Kept while a move is left undone, so the next start tries again.
    std::error_code ec;
    if (whole) std::filesystem::remove(journal(), ec);
    return whole;
}

void StoreFileSwap::commit() {
    done_.clear();
    std::error_code ec;
    std::filesystem::remove_all(holding_, ec);
}
