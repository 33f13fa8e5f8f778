#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Writes a standard zip archive through minizip: each entry deflated at the
// library's default level, without a password.
class ZipArchiveWriter {
public:
    // Creates the archive afresh (an existing file is replaced); nothing when it
    // cannot be created, and *error tells why.
    static std::unique_ptr<ZipArchiveWriter> create(const std::filesystem::path& archive, std::string* error);
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // Adds `source` under `entryName`, with the file's modification time as
    // Gregorian date and time in the device's time zone. A missing source
    // still gets its entry, empty and without a time. Nothing on success, else why not.
    std::optional<std::string> addFile(const std::string& entryName, const std::filesystem::path& source);
    // Writes the central directory; nothing on success, else why not.
    std::optional<std::string> close();

private:
    explicit ZipArchiveWriter(void* zip) : zip_(zip) {}
    void* zip_;
};
