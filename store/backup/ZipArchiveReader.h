#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Reads a zip archive through minizip. The archive is outside input: entry
// names are handed over exactly as stored (they may hold paths, "..", NULs),
// and extraction stops at a byte limit whatever the entry claims.
class ZipArchiveReader {
public:
    struct Entry {
        std::string name;
        std::uint64_t uncompressedSize = 0;  // as the archive claims it
        bool encrypted = false;
    };

    // Nothing when the file is no readable zip archive, and *error tells why.
    static std::unique_ptr<ZipArchiveReader> open(const std::filesystem::path& archive, std::string* error);
    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader&) = delete;
    ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    // Writes entry `index`, decompressed and checked against its CRC, to
    // `destination` (replaced). Fails, leaving no file, when the data is
    // damaged or would pass `maxBytes`. Nothing on success, else why not.
    std::optional<std::string> extract(size_t index, const std::filesystem::path& destination, std::uint64_t maxBytes,
                                       std::uint64_t* written = nullptr);

    // minizip's error code as text.
    static std::string errorText(int code);

private:
    explicit ZipArchiveReader(void* unzip) : unzip_(unzip) {}
    std::optional<std::string> readEntries();

    void* unzip_;
    std::vector<Entry> entries_;
};
