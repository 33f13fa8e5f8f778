#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The file moves of one restore or undo, kept so that a swap that fails half
// way can be put back exactly: files it replaces are held in a folder of their
// own until the swap is committed. Each move is written to a journal in that
// folder before it is made, so a swap cut off by a killed process is put back
// at the next start (resume).
//
// Every move stays inside one folder (the store's), and the journal names
// files relative to it: whichever path reaches the folder at the next start,
// the same files are put back. Each move also names the file it moves (its
// device, inode, size and modification time, taken before the move), and a
// move is put back only when that very file is where the move put it. A
// journal is outside input there (it may have been planted, or outlived its
// files): one that names a file outside the folder (an absolute path, "..", a
// folder that is a link), or whose moves do not match the files on disk, is
// refused whole, and nothing is moved.
class StoreFileSwap {
public:
    using Mover = std::function<bool(const std::string& from, const std::string& to)>;
    // One move: where from, where to, both relative to the folder.
    using Move = std::pair<std::filesystem::path, std::filesystem::path>;
    // Why a journal's moves are not ones the swap's owner makes, or nothing.
    using Vetting = std::function<std::optional<std::string>(const std::vector<Move>& moves)>;

    // `holding` (relative to `folder`) is emptied and made; `move` does one move and reports it.
    StoreFileSwap(std::filesystem::path folder, std::filesystem::path holding, Mover move);
    // Places where the swap's owner opens what a move put there: a file there
    // may have changed since (size, time), and is known by device and inode
    // alone, or be gone (the opening took it in).
    using Opened = std::function<bool(const std::filesystem::path& relative)>;

    // The swap a killed process left in `holding`, its moves read back from the
    // journal; nothing when no swap was cut off there, or when the journal is
    // refused (it leaves the folder, names no file's identity, or `vetting`
    // finds a move its owner never makes): then `refusal` says why, and the
    // journal is set aside ("<journal>.refused") so that it is not read again.
    static std::optional<StoreFileSwap> resume(const std::filesystem::path& folder,
                                               const std::filesystem::path& holding, Mover move,
                                               const Vetting& vetting, Opened opened, std::string* refusal);
    // Of a resumed swap: whether the file at `path` is the very one a move put
    // there, and nothing was left where it came from.
    bool holdsWhatItMoved(const std::filesystem::path& path) const;
    // Of a resumed swap, before it is rolled back: why its moves do not match
    // the files on disk, taking those at `setAside` as gone, or nothing. Each
    // move is either made (its file where it went, nothing where it came from)
    // or not (its file where it came from; or, in a place the owner opens,
    // in neither), undoing the later moves first.
    // When they do not match, the journal is set aside and nothing may move.
    std::optional<std::string> matchDisk(const std::vector<std::filesystem::path>& setAside);
    // Moves `file`, which no move put where it is, into the holding folder
    // under a name of its own ("left-<name>"), so nothing is deleted.
    bool setAside(const std::filesystem::path& file);

    // Moves `from` to `to` (both in the folder) and remembers it; false
    // (nothing remembered, the reason logged) when the move fails or leaves the folder.
    bool move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Moves `file` into the holding folder.
    bool hold(const std::filesystem::path& file);
    // Whether a remembered move put a file at `path` (of a resumed swap: one that is still there).
    bool movedInto(const std::filesystem::path& path) const;
    // Puts every remembered move back, last first, and ends the journal. A move
    // whose file is no longer there (it was discarded, or never made) is
    // skipped. False when one could not be put back: a resumed swap stops
    // there, keeping its journal for the next start.
    bool rollBack();
    // The swap stands: the held files are deleted.
    void commit();

    // What a move records of the file it moves, to know it again.
    struct Identity {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };

private:
    struct Resumed {};
    struct Recorded {
        Identity file;
        bool made = false;  // of a resumed swap: the file is where the move put it
    };
    StoreFileSwap(std::filesystem::path folder, std::filesystem::path holding, Mover move, Resumed);
    std::filesystem::path journal() const;
    std::filesystem::path inFolder(const std::filesystem::path& relative) const { return folder_ / relative; }
    // `path` as written relative to the folder, unchecked.
    std::filesystem::path relativeToFolder(const std::filesystem::path& path) const;
    std::optional<std::filesystem::path> relativeInFolder(const std::filesystem::path& path, std::string* why) const;
    bool writeToJournal(const Move& move, const Identity& file);
    std::optional<std::string> readJournal(const std::string& text);
    std::optional<Identity> identityAt(const std::filesystem::path& relative) const;
    bool sameFile(const std::optional<Identity>& found, const Identity& recorded, bool changes) const;
    void setJournalAside();

    std::filesystem::path folder_;
    std::filesystem::path holding_;  // relative to the folder
    Mover move_;
    Opened opened_;
    std::vector<Move> done_;
    std::vector<Recorded> recorded_;  // beside done_, of a resumed swap
    bool resumed_ = false;
};
