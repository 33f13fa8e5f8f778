/*
 * Draws road tiles on a worker thread and hands them to map views on the main thread. The worker
 * first opens the road index, making it if need be, then serves wishes from queue_ until stopped.
 * tile() answers from memory or leaves a wish with the asking view; a finished tile is sent to the
 * main thread, kept there, and its views are told to redraw. mutex_ guards queue_, busy_ and
 * stopping_, while memory_ and waiting_ are used without it and belong to the main thread.
 */
#include "platform/maps/RoadMapSource.h"

#include <algorithm>

#include "platform/foundation/Container.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIImage.h"
#include "platform/maps/RoadMapIndex.h"
#include "platform/net/AppConfiguration.h"
#include "platform/ui/UIView.h"

namespace {

std::mutex sharedMutex;
std::shared_ptr<RoadMapSource>& installed() {
    static std::shared_ptr<RoadMapSource> source;
    return source;
}

constexpr const char* kNotDrawn = "Map roads are not drawn: ";

RoadMapSource::IndexingHook& indexingHook() {
    static RoadMapSource::IndexingHook hook;
    return hook;
}

}  // namespace

// The index path is built from the member extract_, as the parameter has been moved from by then.
// The thread starts in the body, after the paths and limits it reads are set.
RoadMapSource::RoadMapSource(std::filesystem::path extract, std::filesystem::path indexFolder,
                             OsmExtractReader::Limits limits)
    : extract_(std::move(extract)), indexFile_(indexFileFor(extract_, indexFolder)), limits_(limits) {
    worker_ = std::thread([this] { work(); });
    tie_ = RunLoop::main().tieWorker([this] { stop(); });
}

// Blocks already sent to the main thread hold their own copy of alive_, so they can tell that this
// object is gone before touching it.
RoadMapSource::~RoadMapSource() {
    *alive_ = false;
    tie_.reset();
    stop();
}

// May run more than once, as a joined thread is no longer joinable. stopping_ changes under the
// lock so that the worker cannot miss the wake between its test and its sleep; stopped_ is what
// the indexing asks without a lock.
void RoadMapSource::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_ = true;
    stopped_.notify_all();
    wake_.notify_all();
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    idle_.notify_all();
}

std::shared_ptr<RoadMapSource> RoadMapSource::shared() {
    std::lock_guard lock(sharedMutex);
    return installed();
}

// The old source's worker may itself need sharedMutex, in openIndex, so joining it with the lock
// held could wait for ever.
void RoadMapSource::setShared(std::shared_ptr<RoadMapSource> source) {
    std::shared_ptr<RoadMapSource> previous;  // let go outside the lock: it waits for its worker
    std::lock_guard lock(sharedMutex);
    previous = std::exchange(installed(), std::move(source));
}

void RoadMapSource::setIndexingHook(IndexingHook hook) {
    std::lock_guard lock(sharedMutex);
    indexingHook() = std::move(hook);
}

void RoadMapSource::installConfigured() {
    const std::string file = AppConfiguration::mapDataFile();
    setShared(file.empty() ? nullptr
                           : std::make_shared<RoadMapSource>(file, Container::root() / "Library" / "Caches" / "MapRoads"));
}

std::filesystem::path RoadMapSource::indexFileFor(const std::filesystem::path& extract,
                                                  const std::filesystem::path& folder) {
    return folder / (OsmExtractReader::cacheNameOf(extract) + ".roads");
}

std::shared_ptr<const RoadMapIndex> RoadMapSource::openIndex() {
    const std::string refusal = OsmExtractReader::refusal(extract_, limits_);
    if (!refusal.empty()) {
        SystemLog::write(kNotDrawn + refusal);
        return nullptr;
    }
    // Taken before the extract is read, so a change during the reading leaves an index that no
    // longer matches at the next start. A stored index that open refuses is simply made anew, its
    // reason unlogged.
    const auto source = RoadMapIndex::sourceOf(extract_);
    std::string error;
    if (auto index = RoadMapIndex::open(indexFile_, source, error)) return index;
    const auto stopped = [this] { return stopped_.load(); };
    auto extract = OsmExtractReader::read(extract_, error, stopped);
    if (!extract) {
        if (!stopped_) SystemLog::write(kNotDrawn + extract_.string() + " cannot be read as an OpenStreetMap extract: " + error);
        return nullptr;
    }
    if (extract->ways.empty()) {
        // Nothing to draw: the maps keep the grid a map without data shows, not a blank ground.
        if (!stopped_) SystemLog::write(kNotDrawn + extract_.string() + " has no roads, water or woods to draw");
        return nullptr;
    }
    IndexingHook hook;
    {
        std::lock_guard lock(sharedMutex);
        hook = indexingHook();
    }
    // Called on a copy outside the lock, as a hook that blocks would otherwise hold up shared()
    // and setShared.
    if (hook) hook(stopped_);
    RoadMapIndex::Work work;
    if (!RoadMapIndex::write(*extract, source, indexFile_, error, stopped, &work)) {
        if (!error.empty()) SystemLog::write(kNotDrawn + extract_.string() + ": " + error);
        return nullptr;
    }
    if (work.linesLeftOut > 0)
        SystemLog::write("Map roads: lines of " + extract_.string() + " left out, as they cross more of the map than " +
                         "the extract's size allows: " + std::to_string(work.linesLeftOut));
    auto index = RoadMapIndex::open(indexFile_, source, error);
    if (!index) SystemLog::write(kNotDrawn + (error.empty() ? "the road index changed while it was made" : error));
    else SystemLog::write("Map roads: " + std::to_string(index->wayCount()) + " ways of " + extract_.string() + " indexed");
    return index;
}

void RoadMapSource::work() {
    auto index = openIndex();
    if (!index && !stopped_) {
        // Set before the redraws are sent, so that the views' next calls of tile() get nullptr
        // without leaving new wishes.
        refused_ = true;
        // The maps wanting tiles are drawn again without them.
        dispatch_async_main([this, alive = alive_] {
            if (!*alive) return;
            auto waiting = std::move(waiting_);
            waiting_.clear();
            for (const auto& [key, views] : waiting)
                for (const auto& view : views)
                    if (auto shown = view.lock()) shown->setNeedsDisplay();
        });
    }
    {
        std::lock_guard lock(mutex_);
        if (!index) queue_.clear();
        busy_ = false;
    }
    idle_.notify_all();
    if (!index) return;
    for (;;) {
        Key key;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            // The newest wish first: what the map shows now, not where it was.
            key = queue_.back();
            queue_.pop_back();
            busy_ = true;
        }
        const auto [z, x, y, scale] = key;
        auto tile = std::make_shared<const RoadTile>(RoadTileDrawing::draw(*index, {z, x, y}, scale));
        dispatch_async_main([this, alive = alive_, key, tile] {
            if (!*alive) return;
            // Kept before the views are told, so that their redraw finds the tile in memory_.
            keep(key, tile);
            auto views = std::move(waiting_[key]);
            waiting_.erase(key);
            for (const auto& view : views)
                if (auto shown = view.lock()) shown->setNeedsDisplay();
        });
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

// A tile counts as 64 bytes plus 4 a pixel: two images of 512 by 512 make 64 + 2,097,152 =
// 2,097,216.
void RoadMapSource::keep(const Key& key, std::shared_ptr<const RoadTile> tile) {
    std::size_t bytes = 64;
    for (const auto& image : {tile->image, tile->labelImage})
        if (image) bytes += std::size_t(image->pixelWidth()) * image->pixelHeight() * 4;
    if (auto old = memory_.find(key); old != memory_.end()) {
        memoryBytes_ -= old->second.bytes;
        memory_.erase(old);
    }
    memory_[key] = {std::move(tile), bytes, ++uses_};
    memoryBytes_ += bytes;
    // The tile just added has the highest lastUse, so others go before it; the size test keeps it
    // even when it alone exceeds the limit.
    while (memoryBytes_ > kMemoryBytes && memory_.size() > 1) {
        auto oldest = std::min_element(memory_.begin(), memory_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        memoryBytes_ -= oldest->second.bytes;
        memory_.erase(oldest);
    }
}

std::shared_ptr<const RoadTile> RoadMapSource::tile(const MapTileKey& key, int scale, const std::weak_ptr<UIView>& view) {
    const Key wanted{key.z, key.x, key.y, scale};
    if (auto found = memory_.find(wanted); found != memory_.end()) {
        found->second.lastUse = ++uses_;
        return found->second.tile;
    }
    if (refused_) return nullptr;
    // first is true when no view waits for this key yet, so a tile is queued once however many
    // views want it.
    auto [waiters, first] = waiting_.try_emplace(wanted);
    waiters->second.push_back(view);
    std::lock_guard lock(mutex_);
    if (first) {
        queue_.push_back(wanted);
        if (queue_.size() > kMostWishes) {
            // Long out of sight: asked for again if it comes back into view.
            waiting_.erase(queue_.front());
            queue_.erase(queue_.begin());
        }
    } else {
        // Asked again: it is wanted now, so it moves to the front of the wishes.
        auto at = std::find(queue_.begin(), queue_.end(), wanted);
        // With A, B, C queued, asking for A gives B, C, A, and the worker takes A next from the
        // back. A key being drawn has left the queue, so nothing moves and it is not drawn twice.
        if (at != queue_.end()) std::rotate(at, at + 1, queue_.end());
    }
    wake_.notify_one();
    return nullptr;
}

void RoadMapSource::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // busy_ clears once a tile is sent to the main thread, so the last one may not be in memory_
    // yet when this returns.
    idle_.wait(lock, [this] { return stopping_ || (!busy_ && (queue_.empty() || refused_)); });
}
