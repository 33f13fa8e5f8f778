#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/maps/MapTileCache.h"

class HttpChannel;
class UIImage;
class UIView;

// Raster map tiles of the slippy-map scheme from a tile server: the address
// has "{z}", "{x}" and "{y}" in it. A tile is taken from memory, else from the
// disk cache, else asked of the server on a worker thread, so drawing never
// waits for the network; the views that wanted it are drawn again when it has
// come. The server's caching headers are kept to: a tile is asked for again
// only after its max-age or Expires (a week when it says neither), then with
// its ETag or Last-Modified so an unchanged tile costs no download; "no-store"
// tiles stay in memory only. Whatever the headers say, a tile is fresh for at
// least a minute and at most the longest time HTTP caches keep to (2^31 s).
// A tile that failed, an image larger than a tile, or a "not modified" for a
// tile no longer kept, is not asked for again for a minute. Requests name the
// application in their User-Agent. Main thread only.
class MapTileSource {
public:
    static constexpr std::uintmax_t kDiskBudgetBytes = 64 * 1024 * 1024;
    static constexpr std::size_t kMemoryTiles = 160;
    static constexpr double kDefaultFreshSeconds = 7 * 24 * 3600;
    static constexpr double kShortestFreshSeconds = 60;
    static constexpr double kLongestFreshSeconds = 2147483648.0;
    static constexpr double kRetrySeconds = 60;
    // The scheme's tiles are 256 points wide; servers for sharp screens send
    // them at 512 pixels. A larger image is refused before it is decoded.
    static constexpr int kLargestTilePixels = 512;
    static constexpr const char* kUserAgent = "Drivlo/1.0 (mileage log; desktop)";

    MapTileSource(std::string urlTemplate, std::filesystem::path cacheFolder,
                  std::uintmax_t diskBudgetBytes = kDiskBudgetBytes);
    ~MapTileSource();
    MapTileSource(const MapTileSource&) = delete;
    MapTileSource& operator=(const MapTileSource&) = delete;

    // The process's tile source; nullptr when maps are drawn offline.
    static std::shared_ptr<MapTileSource> shared();
    static void setShared(std::shared_ptr<MapTileSource> source);
    // The tile server the configuration names (AppConfiguration::mapTilesURL),
    // cached in the container's "Library/Caches/MapTiles"; none without one.
    static void installConfigured();

    // The tile when it is at hand; otherwise nullptr, and it is asked for:
    // `view` is told to draw again when it has come.
    std::shared_ptr<UIImage> tile(const MapTileKey& key, const std::weak_ptr<UIView>& view);
    std::string urlFor(const MapTileKey& key) const;

    // Blocks until every request has been answered and its answer posted to
    // the main run loop (tests).
    void waitUntilIdle();
    MapTileCache& diskCache() { return disk_; }

private:
    struct Kept {
        std::shared_ptr<UIImage> image;
        double freshUntil = 0;
        std::string etag, lastModified;
        std::uint64_t lastUse = 0;
    };
    void fetch(const MapTileKey& key, const Kept* stale);
    void keep(const MapTileKey& key, Kept kept);

    std::string urlTemplate_;
    MapTileCache disk_;
    std::unique_ptr<HttpChannel> channel_;
    std::map<MapTileKey, Kept> memory_;
    std::uint64_t uses_ = 0;
    std::map<MapTileKey, std::vector<std::weak_ptr<UIView>>> waiting_;
    std::map<MapTileKey, double> failedUntil_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
