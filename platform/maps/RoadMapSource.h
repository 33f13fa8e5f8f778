#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/maps/MapTileCache.h"
#include "platform/maps/OsmExtract.h"
#include "platform/maps/RoadTileDrawing.h"

class RoadMapIndex;
class UIView;

// The roads of an OpenStreetMap extract as map tiles, drawn on this machine.
// A worker thread of its own first opens the extract's road index, making it
// when it is missing or older than the extract (minutes for a country, once),
// then draws the tiles asked for, the newest wish first, so drawing on the
// main thread never waits: a tile is taken from memory (within a byte budget),
// else asked for, and the views that wanted it are drawn again when it has
// come. An extract that cannot be had (missing, a folder, too large, not an
// extract, nothing in it a map draws, or crossing more of the map than its
// size allows) is refused with one line in the log; the maps then stay as
// they were without it. The worker is tied to the main run loop, and quitting
// stops it at once, also while it reads or indexes. Main thread only, but for
// refused().
class RoadMapSource {
public:
    static constexpr std::size_t kMemoryBytes = std::size_t(96) << 20;
    // Tiles waiting to be drawn; past it the oldest wish is dropped.
    static constexpr std::size_t kMostWishes = 64;

    RoadMapSource(std::filesystem::path extract, std::filesystem::path indexFolder,
                  OsmExtractReader::Limits limits = {});
    ~RoadMapSource();
    RoadMapSource(const RoadMapSource&) = delete;
    RoadMapSource& operator=(const RoadMapSource&) = delete;

    // The process's road map; nullptr when none is configured.
    static std::shared_ptr<RoadMapSource> shared();
    static void setShared(std::shared_ptr<RoadMapSource> source);
    // The extract the configuration names (AppConfiguration::mapDataFile),
    // its index in the container's "Library/Caches/MapRoads"; none without one.
    static void installConfigured();
    // Where the index of `extract` is kept in `folder`: one file per extract.
    static std::filesystem::path indexFileFor(const std::filesystem::path& extract, const std::filesystem::path& folder);

    // The tile drawn `scale` pixels a point when it is at hand; otherwise
    // nullptr, and it is drawn: `view` is told to draw again when it is.
    std::shared_ptr<const RoadTile> tile(const MapTileKey& key, int scale, const std::weak_ptr<UIView>& view);
    // Whether the extract was refused (then no tile ever comes).
    bool refused() const { return refused_; }
    const std::filesystem::path& indexFile() const { return indexFile_; }

    // Blocks until the index is open (or refused) and every tile asked for
    // is drawn and posted to the main run loop (tests).
    void waitUntilIdle();
    // Whether tiles asked for have not come yet: the views that wanted them
    // are to be drawn again (tests: a picture waits for them).
    bool drawing() const { return !refused_ && !waiting_.empty(); }
    // Called on the worker once the extract is read, just before its index is
    // written, with the flag that stopping raises (tests: to stop a source
    // while it indexes). Empty: nothing is called.
    using IndexingHook = std::function<void(const std::atomic<bool>& stopped)>;
    static void setIndexingHook(IndexingHook hook);

private:
    using Key = std::tuple<int, int, int, int>;  // z, x, y, scale
    struct Kept {
        std::shared_ptr<const RoadTile> tile;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    void work();
    std::shared_ptr<const RoadMapIndex> openIndex();
    void keep(const Key& key, std::shared_ptr<const RoadTile> tile);
    void stop();

    const std::filesystem::path extract_, indexFile_;
    const OsmExtractReader::Limits limits_;

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Key> queue_;
    bool busy_ = true;  // until the index is open or refused
    bool stopping_ = false;
    std::atomic<bool> refused_ = false;
    std::atomic<bool> stopped_ = false;

    // Main thread only.
    std::map<Key, Kept> memory_;
    std::size_t memoryBytes_ = 0;
    std::uint64_t uses_ = 0;
    std::map<Key, std::vector<std::weak_ptr<UIView>>> waiting_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::thread worker_;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
};
