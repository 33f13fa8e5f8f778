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
// the same files are put back. A journal is outside input there (it may have
// been planted): one that names a file outside the folder (an absolute path,
// "..", a folder that is a link) is refused whole, and nothing is moved.
class StoreFileSwap {
public:
    using Mover = std::function<bool(const std::string& from, const std::string& to)>;
    // One move: where from, where to, both relative to the folder.
    using Move = std::pair<std::filesystem::path, std::filesystem::path>;
    // Why a journal's moves are not ones the swap's owner makes, or nothing.
    using Vetting = std::function<std::optional<std::string>(const std::vector<Move>& moves)>;

    // `holding` (relative to `folder`) is emptied and made; `move` does one move and reports it.
    StoreFileSwap(std::filesystem::path folder, std::filesystem::path holding, Mover move);
    // The swap a killed process left in `holding`, its moves read back from the
    // journal; nothing when no swap was cut off there, or when the journal is
    // refused (it leaves the folder, or `vetting` finds a move its owner
    // never makes): then `refusal` says why, and the journal is set aside
    // ("<journal>.refused") so that it is not read again.
    static std::optional<StoreFileSwap> resume(const std::filesystem::path& folder,
                                               const std::filesystem::path& holding, Mover move,
                                               const Vetting& vetting, std::string* refusal);

    // Moves `from` to `to` (both in the folder) and remembers it; false
    // (nothing remembered, the reason logged) when the move fails or leaves the folder.
    bool move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Moves `file` into the holding folder.
    bool hold(const std::filesystem::path& file);
    // Whether a remembered move put a file at `path`.
    bool movedInto(const std::filesystem::path& path) const;
    // Puts every remembered move back, last first, and ends the journal. A move
    // whose file is no longer there (it was discarded, or never made) is
    // skipped. False when one could not be put back.
    bool rollBack();
    // The swap stands: the held files are deleted.
    void commit();

private:
    struct Resumed {};
    StoreFileSwap(std::filesystem::path folder, std::filesystem::path holding, Mover move, Resumed);
    std::filesystem::path journal() const;
    std::filesystem::path inFolder(const std::filesystem::path& relative) const { return folder_ / relative; }
    std::optional<std::filesystem::path> relativeInFolder(const std::filesystem::path& path, std::string* why) const;
    bool writeToJournal(const Move& move);
    std::optional<std::string> readJournal(const std::string& text);

    std::filesystem::path folder_;
    std::filesystem::path holding_;  // relative to the folder
    Mover move_;
    std::vector<Move> done_;
};
