#include "store/backup/StoreFileSwap.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NoFollowOpen.h"
#include "store/logging/FileLogger.h"

namespace fs = std::filesystem;

namespace {
const char* const kJournalName = "moves.journal";
const char* const kRefusedSuffix = ".refused";
// The first line of a journal whose paths are relative to the folder. A
// journal without it was written by an earlier build, with whole paths, as
// the folder was reached then.
const char* const kRelativeJournal = "drivlo-moves 2";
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

// A whole path of an earlier build's journal (one relative to the working
// folder of the process that wrote it is taken against this one's), as a
// path relative to the folder: lexically under it as it is reached now, or
// under where it really is, when the journal reached it through other links.
std::optional<fs::path> relativeToFolder(const fs::path& folder, const fs::path& recorded) {
    std::error_code ec;
    const fs::path entry = fs::absolute(recorded, ec).lexically_normal();
    if (ec) return std::nullopt;
    auto relative = entry.lexically_relative(fs::absolute(folder, ec).lexically_normal());
    if (!ec && isInside(relative)) return relative;
    const auto realFolder = fs::canonical(folder, ec);
    if (ec) return std::nullopt;
    const auto realParent = fs::weakly_canonical(entry.parent_path(), ec);
    if (ec || entry.filename().empty()) return std::nullopt;
    relative = (realParent / entry.filename()).lexically_relative(realFolder);
    if (isInside(relative)) return relative;
    return std::nullopt;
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
                                                   const Vetting& vetting, std::string* refusal) {
    StoreFileSwap swap(folder, holding, std::move(move), Resumed{});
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
    // Set aside, so the next start does not refuse it again.
    fs::rename(journal, journal.string() + kRefusedSuffix, ec);
    if (refusal) *refusal = *why;
    return std::nullopt;
}

// One line each: where from, where to. A last line cut off was never moved.
std::optional<std::string> StoreFileSwap::readJournal(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    const bool relative = !lines.empty() && lines.front() == kRelativeJournal;
    for (size_t i = relative ? 1 : 0; i + 1 < lines.size(); i += 2) {
        Move move;
        for (auto [recorded, into] : {std::pair{&lines[i], &move.first}, std::pair{&lines[i + 1], &move.second}}) {
            std::optional<fs::path> inside = fs::path(*recorded);
            if (!relative) inside = relativeToFolder(folder_, *recorded);
            if (!inside) return "the journal names " + printable(*recorded) + ", which is not in the store's folder";
            if (auto why = leavesFolder(folder_, *inside)) return "the journal names " + printable(*recorded) + ", which " + *why;
            *into = *inside;
        }
        done_.push_back(std::move(move));
    }
    return std::nullopt;
}

fs::path StoreFileSwap::journal() const { return inFolder(holding_ / kJournalName); }

std::optional<fs::path> StoreFileSwap::relativeInFolder(const fs::path& path, std::string* why) const {
    const auto relative = path.lexically_normal().lexically_relative(folder_.lexically_normal());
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

bool StoreFileSwap::writeToJournal(const Move& move) {
    // Written through to the disk before the move, so no move is ever unknown to it.
    std::string entry = move.first.string() + "\n" + move.second.string() + "\n";
    std::error_code ec;
    if (!fs::exists(journal(), ec)) entry = std::string(kRelativeJournal) + "\n" + entry;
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
    Move move{*relativeFrom, *relativeTo};
    if (!writeToJournal(move)) {
        log("Restore: the move of " + printable(from.string()) + " cannot be written to the journal " +
            printable(journal().string()));
        return false;
    }
    if (!move_(from.string(), to.string())) return false;
    done_.push_back(std::move(move));
    return true;
}

bool StoreFileSwap::hold(const fs::path& file) { return move(file, inFolder(holding_) / file.filename()); }

bool StoreFileSwap::movedInto(const fs::path& path) const {
    for (const auto& [from, to] : done_)
        if (inFolder(to).lexically_normal() == path.lexically_normal()) return true;
    return false;
}

bool StoreFileSwap::rollBack() {
    bool whole = true;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
        const auto from = inFolder(it->first).string(), to = inFolder(it->second).string();
        if (!NSFileManager::fileExistsAtPath(to)) continue;
        // Made in the journal but cut off before the move: the file is still where it was.
        if (NSFileManager::fileExistsAtPath(from)) continue;
        whole = move_(to, from) && whole;
    }
    done_.clear();
    // Kept while a move is left undone, so the next start tries again.
    std::error_code ec;
    if (whole) fs::remove(journal(), ec);
    return whole;
}

void StoreFileSwap::commit() {
    done_.clear();
    std::error_code ec;
    fs::remove_all(inFolder(holding_), ec);
}
