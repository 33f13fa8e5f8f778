#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One tile of the slippy-map scheme: zoom, column and row.
struct MapTileKey {
    int z = 0, x = 0, y = 0;
    friend auto operator<=>(const MapTileKey&, const MapTileKey&) = default;
};

// A tile as the server sent it, with what its caching headers said.
struct CachedMapTile {
    std::vector<std::uint8_t> png;
    double freshUntil = 0;  // seconds since 1970; after it the tile is asked for again
    std::string etag;
    std::string lastModified;
};

// Tiles kept on disk, one PNG and one small description per tile, within a
// budget of bytes: when a write goes over it, the tiles used longest ago go
// first. Files that cannot be used count as absent: missing, not a regular
// file (a folder or FIFO is never waited on), too large, or a description
// that is not one (MapTileRecord). Files are replaced whole, through a new
// file renamed over the old (ReplacedFile), and kept, trimmed and forgotten
// through the folder's descriptor: a link planted for the folder, its
// folders or a file is never followed. Main thread only.
class MapTileCache {
public:
    static constexpr std::uintmax_t kLargestTileBytes = 2 * 1024 * 1024;
    static constexpr std::uintmax_t kLargestRecordBytes = 64 * 1024;

    MapTileCache(std::filesystem::path folder, std::uintmax_t budgetBytes);

    std::optional<CachedMapTile> read(const MapTileKey& key);
    void write(const MapTileKey& key, const CachedMapTile& tile);
    // A tile the server said is unchanged: fresh until `freshUntil`. False
    // when no such tile is kept.
    bool refresh(const MapTileKey& key, double freshUntil);
    // Drops a kept tile that turned out unusable.
    void forget(const MapTileKey& key);

    std::uintmax_t sizeOnDisk() const;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path pngPath(const MapTileKey& key) const;
    std::filesystem::path infoPath(const MapTileKey& key) const;
    bool writeInfo(const MapTileKey& key, const CachedMapTile& tile);
    void trim();

    std::filesystem::path folder_;
    std::uintmax_t budget_;
};
