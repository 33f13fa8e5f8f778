#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// File operations as the system's code uses them. Operations that can fail
// answer an error description, or nothing when they succeeded.
class NSFileManager {
public:
    // True for an existing file or folder (links are followed).
    static bool fileExistsAtPath(const std::string& path);
    // Removes a file, or a folder with everything in it. A missing item is an error.
    static std::optional<std::string> removeItemAtPath(const std::string& path);
    // Fails when the destination exists, rather than replacing it.
    static std::optional<std::string> moveItemAtPath(const std::string& src, const std::string& dst);
    // Copies a file or a whole folder; fails when the destination exists.
    static std::optional<std::string> copyItemAtPath(const std::string& src, const std::string& dst);
    // Without `intermediate`, the parent must exist and the folder must not.
    static std::optional<std::string> createDirectoryAtPath(const std::string& path, bool intermediate);
    // The whole file; nothing when it is missing, a folder or unreadable.
    static std::optional<Bytes> contentsAtPath(const std::string& path);
    // Writes atomically (a temporary file beside it, then a rename), replacing
    // any file there. The parent folder must exist. Readers never see half a
    // file. No link is followed (`NoFollowOpen`): one in the file's place is
    // replaced, one in its folders fails the write. The file keeps the mode of
    // the one it replaces unless `permissions` are given. A failure is logged
    // with its cause.
    static bool createFileAtPath(const std::string& path, const Bytes& contents,
                                 std::optional<mode_t> permissions = std::nullopt);
    // The same, answering the failure instead of logging it.
    static std::optional<std::string> writeFileAtPath(const std::string& path, const Bytes& contents,
                                                      std::optional<mode_t> permissions = std::nullopt);
    static std::optional<std::uint64_t> fileSize(const std::string& path);
    // When the file was made (seconds since 1970): its birth time where the file
    // system keeps one, else its last status change; nothing for a missing file.
    static std::optional<double> creationDate(const std::string& path);
    // Names (not paths) of the folder's entries, sorted; empty when it cannot be read.
    static std::vector<std::string> contentsOfDirectoryAtPath(const std::string& path);
};
