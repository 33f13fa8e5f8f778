#include "store/backup/StoreFileSwap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <map>

#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NoFollowOpen.h"
#include "store/logging/FileLogger.h"

namespace fs = std::filesystem;

namespace {
const char* const kJournalName = "moves.journal";
const char* const kRefusedSuffix = ".refused";
// The first line of a journal whose moves each name the file they move. An
// earlier build's journal (without it) cannot tell its files from others put
// in their places since: it is refused.
const char* const kJournalVersion = "drivlo-moves 3";
// What a file left in place is set aside as in the holding folder.
const char* const kSetAsidePrefix = "left-";
// A swap moves nine files at most; anything near this is not a journal of ours.
constexpr std::uintmax_t kMaxJournalBytes = 64 * 1024;

void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }

// A path fit for a message: control bytes shown as "?", and not too long.
std::string printable(std::string text) {
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    for (auto& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return "\"" + text + "\"";
}

bool isInside(const fs::path& relative) {
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// Why `relative` does not name a file of `folder`: absolute, a "." or ".."
// part, or a folder on the way that is a link (the last part may be a link:
// a move renames the link, never what it points to).
std::optional<std::string> leavesFolder(const fs::path& folder, const fs::path& relative) {
    if (relative.empty()) return "is empty";
    if (relative.has_root_path()) return "is not relative to the store's folder";
    if (relative.native().find('\n') != std::string::npos) return "holds a line break";
    const std::vector<fs::path> parts(relative.begin(), relative.end());
    fs::path reached = folder;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty() || parts[i] == "." || parts[i] == "..") return "leaves the store's folder";
        reached /= parts[i];
        std::error_code ec;
        if (i + 1 < parts.size() && fs::is_symlink(fs::symlink_status(reached, ec)))
            return "passes through a link";
    }
    return std::nullopt;
}

std::string identityText(const StoreFileSwap::Identity& file) {
    char text[128];
    std::snprintf(text, sizeof text, "%llu %llu %llu %lld.%09lld", file.device, file.inode, file.size,
                  file.modifiedSeconds, file.modifiedNanoseconds);
    return text;
}

std::optional<StoreFileSwap::Identity> identityFromText(const std::string& text) {
    StoreFileSwap::Identity file;
    int used = 0;
    if (std::sscanf(text.c_str(), "%llu %llu %llu %lld.%9lld%n", &file.device, &file.inode, &file.size,
                    &file.modifiedSeconds, &file.modifiedNanoseconds, &used) != 5 ||
        used != static_cast<int>(text.size()))
        return std::nullopt;
    return file;
}

std::optional<StoreFileSwap::Identity> identityOf(const fs::path& file) {
    struct stat found {};
    if (::lstat(file.c_str(), &found) != 0) return std::nullopt;
    return StoreFileSwap::Identity{static_cast<unsigned long long>(found.st_dev),
                                   static_cast<unsigned long long>(found.st_ino),
                                   static_cast<unsigned long long>(found.st_size),
                                   static_cast<long long>(found.st_mtim.tv_sec),
                                   static_cast<long long>(found.st_mtim.tv_nsec)};
}
}  // namespace

StoreFileSwap::StoreFileSwap(fs::path folder, fs::path holding, Mover move)
    : folder_(std::move(folder)), holding_(std::move(holding)), move_(std::move(move)) {
    std::error_code ec;
    // A link on the way would make the holding folder, and what is emptied
    // with it, one outside the store's folder: the link goes instead.
    fs::path reached = folder_;
    for (const auto& part : holding_) {
        reached /= part;
        if (fs::is_symlink(fs::symlink_status(reached, ec))) fs::remove(reached, ec);
    }
    fs::remove_all(inFolder(holding_), ec);
    fs::create_directories(inFolder(holding_), ec);
}

StoreFileSwap::StoreFileSwap(fs::path folder, fs::path holding, Mover move, Resumed)
    : folder_(std::move(folder)), holding_(std::move(holding)), move_(std::move(move)) {}

std::optional<StoreFileSwap> StoreFileSwap::resume(const fs::path& folder, const fs::path& holding, Mover move,
                                                   const Vetting& vetting, Opened opened, std::string* refusal) {
    StoreFileSwap swap(folder, holding, std::move(move), Resumed{});
    swap.opened_ = std::move(opened);
    swap.resumed_ = true;
    const auto journal = swap.journal();
    if (auto reached = leavesFolder(folder, holding / kJournalName)) {
        // Not read, nor set aside: it is not a file of the store's folder.
        if (refusal) *refusal = "the journal " + printable(journal.string()) + " " + *reached;
        return std::nullopt;
    }
    std::error_code ec;
    const bool link = fs::is_symlink(fs::symlink_status(journal, ec));
    const auto file = link ? BoundedFile{} : BoundedFile::read(journal, kMaxJournalBytes);
    if (!link && file.outcome == BoundedFile::Outcome::Missing) return std::nullopt;
    std::optional<std::string> why;
    if (link)
        why = "the journal " + printable(journal.string()) + " is a link";
    else if (file.outcome == BoundedFile::Outcome::Refused)
        why = "the journal " + printable(journal.string()) + " " + file.why;
    else
        why = swap.readJournal(file.bytes);
    if (!why && vetting) why = vetting(swap.done_);
    if (!why) return swap;
    swap.setJournalAside();
    if (refusal) *refusal = *why;
    return std::nullopt;
}

// Set aside, so the next start does not refuse it again.
void StoreFileSwap::setJournalAside() {
    std::error_code ec;
    fs::rename(journal(), journal().string() + kRefusedSuffix, ec);
}

// Three lines each: where from, where to, the file moved. A move cut off
// within its lines was never made.
std::optional<std::string> StoreFileSwap::readJournal(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (lines.empty() || lines.front() != kJournalVersion)
        return "the journal is not one of this build's (its first line is not \"" + std::string(kJournalVersion) +
               "\"), so it cannot tell the files it moved from others";
    for (size_t i = 1; i + 2 < lines.size(); i += 3) {
        Move move{lines[i], lines[i + 1]};
        for (const auto& named : {move.first, move.second})
            if (auto why = leavesFolder(folder_, named))
                return "the journal names " + printable(named.string()) + ", which " + *why;
        const auto file = identityFromText(lines[i + 2]);
        if (!file) return "the journal's move of " + printable(move.first.string()) + " names no file it moved";
        done_.push_back(std::move(move));
        recorded_.push_back({*file});
    }
    return std::nullopt;
}

std::optional<StoreFileSwap::Identity> StoreFileSwap::identityAt(const fs::path& relative) const {
    return identityOf(inFolder(relative));
}

// A file where the owner opens it may have been written since it was moved:
// its device and inode still say which it is.
bool StoreFileSwap::sameFile(const std::optional<Identity>& found, const Identity& recorded, bool changes) const {
    if (!found) return false;
    if (changes) return found->device == recorded.device && found->inode == recorded.inode;
    return *found == recorded;
}

bool StoreFileSwap::holdsWhatItMoved(const fs::path& path) const {
    const auto relative = relativeToFolder(path);
    for (size_t i = 0; i < done_.size(); ++i) {
        const auto& [from, to] = done_[i];
        if (to == relative && !identityAt(from) &&
            sameFile(identityAt(to), recorded_[i].file, opened_ && opened_(to)))
            return true;
    }
    return false;
}

std::optional<std::string> StoreFileSwap::matchDisk(const std::vector<fs::path>& setAside) {
    // The folder as each put-back would leave it, read from disk when first named.
    std::map<fs::path, std::optional<Identity>> view;
    for (const auto& file : setAside)
        view[relativeToFolder(file)] = std::nullopt;
    auto at = [&](const fs::path& relative) -> std::optional<Identity>& {
        auto found = view.find(relative);
        if (found == view.end()) found = view.emplace(relative, identityAt(relative)).first;
        return found->second;
    };
    auto changes = [&](const fs::path& relative) { return opened_ && opened_(relative); };
    for (size_t i = done_.size(); i-- > 0;) {
        const auto& [from, to] = done_[i];
        auto& atFrom = at(from);
        auto& atTo = at(to);
        auto& recorded = recorded_[i];
        if (!atFrom && sameFile(atTo, recorded.file, changes(to))) {
            recorded.made = true;
            atFrom = atTo;
            atTo.reset();
        } else if (sameFile(atFrom, recorded.file, changes(from) || changes(to))) {
            recorded.made = false;
        } else if (!atFrom && !atTo && changes(to)) {
            // Opened there, and taken in by the opening (a "-wal" checkpointed): nothing to put back.
            recorded.made = false;
        } else {
            const auto why = "the journal's move of " + printable(from.string()) + " to " + printable(to.string()) +
                             " does not match the files on disk: the file it moved is in neither place";
            setJournalAside();
            done_.clear();
            recorded_.clear();
            return why;
        }
    }
    return std::nullopt;
}

bool StoreFileSwap::setAside(const fs::path& file) {
    const auto aside = inFolder(holding_) / (kSetAsidePrefix + file.filename().string());
    std::error_code ec;
    fs::remove(aside, ec);
    return move_(file.string(), aside.string());
}

fs::path StoreFileSwap::journal() const { return inFolder(holding_ / kJournalName); }

fs::path StoreFileSwap::relativeToFolder(const fs::path& path) const {
    return path.lexically_normal().lexically_relative(folder_.lexically_normal());
}

std::optional<fs::path> StoreFileSwap::relativeInFolder(const fs::path& path, std::string* why) const {
    const auto relative = relativeToFolder(path);
    if (!isInside(relative)) {
        *why = "it is not in the store's folder";
        return std::nullopt;
    }
    if (auto leaves = leavesFolder(folder_, relative)) {
        *why = "it " + *leaves;
        return std::nullopt;
    }
    return relative;
}

bool StoreFileSwap::writeToJournal(const Move& move, const Identity& file) {
    // Written through to the disk before the move, so no move is ever unknown to it.
    std::string entry = move.first.string() + "\n" + move.second.string() + "\n" + identityText(file) + "\n";
    std::error_code ec;
    if (!fs::exists(journal(), ec)) entry = std::string(kJournalVersion) + "\n" + entry;
    const int fd = NoFollowOpen::file(journal(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    bool written = ::write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    written = ::fsync(fd) == 0 && written;
    return ::close(fd) == 0 && written;
}

bool StoreFileSwap::move(const fs::path& from, const fs::path& to) {
    std::string why;
    auto relativeFrom = relativeInFolder(from, &why);
    auto relativeTo = relativeFrom ? relativeInFolder(to, &why) : std::nullopt;
    if (!relativeFrom || !relativeTo) {
        log("Restore: the move of " + printable(from.string()) + " to " + printable(to.string()) +
            " is refused: " + why);
        return false;
    }
    const auto file = identityOf(from);
    if (!file) {
        log("Restore: the move of " + printable(from.string()) + " is refused: there is no such file");
        return false;
    }
    Move move{*relativeFrom, *relativeTo};
    if (!writeToJournal(move, *file)) {
        log("Restore: the move of " + printable(from.string()) + " cannot be written to the journal " +
            printable(journal().string()));
        return false;
    }
    if (!move_(from.string(), to.string())) return false;
    done_.push_back(std::move(move));
    recorded_.push_back({*file, true});
    return true;
}

bool StoreFileSwap::hold(const fs::path& file) { return move(file, inFolder(holding_) / file.filename()); }

bool StoreFileSwap::movedInto(const fs::path& path) const {
    for (size_t i = 0; i < done_.size(); ++i)
        if (recorded_[i].made && inFolder(done_[i].second).lexically_normal() == path.lexically_normal()) return true;
    return false;
}

bool StoreFileSwap::rollBack() {
    bool whole = true;
    for (size_t i = done_.size(); i-- > 0;) {
        const auto from = inFolder(done_[i].first).string(), to = inFolder(done_[i].second).string();
        if (resumed_) {
            // Checked against the disk: only a move made is put back, and the
            // first that fails stops the rest, whose places it still holds.
            if (!recorded_[i].made) continue;
            if (!move_(to, from)) {
                whole = false;
                break;
            }
            continue;
        }
        if (!NSFileManager::fileExistsAtPath(to)) continue;
        // Made in the journal but cut off before the move: the file is still where it was.
        if (NSFileManager::fileExistsAtPath(from)) continue;
        whole = move_(to, from) && whole;
    }
    done_.clear();
    recorded_.clear();
    // Kept while a move is left undone, so the next start tries again.
    std::error_code ec;
    if (whole) fs::remove(journal(), ec);
    return whole;
}

void StoreFileSwap::commit() {
    done_.clear();
    recorded_.clear();
    std::error_code ec;
    fs::remove_all(inFolder(holding_), ec);
}
