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
class StoreFileSwap {
public:
    using Mover = std::function<bool(const std::string& from, const std::string& to)>;

    // `holding` is emptied and made; `move` does one move and reports it.
    StoreFileSwap(std::filesystem::path holding, Mover move);
    // The swap a killed process left in `holding`, its moves read back from the
    // journal; nothing when no swap was cut off there.
    static std::optional<StoreFileSwap> resume(const std::filesystem::path& holding, Mover move);

    // Moves `from` to `to` and remembers it; false (nothing remembered) when the move fails.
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
    StoreFileSwap(std::filesystem::path holding, Mover move, Resumed);
    std::filesystem::path journal() const;
    bool writeToJournal(const std::filesystem::path& from, const std::filesystem::path& to);

    std::filesystem::path holding_;
    Mover move_;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> done_;
};
