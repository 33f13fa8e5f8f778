/*
 * Serves map tile images to drawing code from a memory map, then the disk cache, and otherwise
 * starts an HTTP request. tile() is the way in; the reply arrives later in the callback that
 * fetch() hands to the channel, which updates memory, disk and retry times and marks the waiting
 * views for redraw, which leads them back to tile(). waiting_ has an entry for a key exactly while
 * its request is under way, so a key has at most one request at a time. The maps have no lock, so
 * tile() and the callbacks must share one thread; the mutex covers only the installed shared
 * source.
 */
#include "platform/maps/MapTileSource.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIImage.h"
#include "platform/net/AppConfiguration.h"
#include "platform/net/HttpChannel.h"
#include "platform/ui/UIView.h"

namespace {

constexpr double kRequestTimeout = 20;

// Guards only the pointer in installed(), not the source it points to. Take it before calling
// installed(), which returns a reference to the static itself.
std::mutex sharedMutex;
std::shared_ptr<MapTileSource>& installed() {
    static std::shared_ptr<MapTileSource> source;
    return source;
}

// Replaces every occurrence. The search goes on from where the digits were put, and digits cannot
// contain a braced field, so the loop ends.
std::string replaced(std::string text, const std::string& field, int value) {
    for (auto at = text.find(field); at != std::string::npos; at = text.find(field, at))
        text.replace(at, field.size(), std::to_string(value));
    return text;
}

// A missing header and an empty one both read as an empty string, so callers need only test for
// empty.
std::string header(const CurlReply& reply, const char* name) {
    auto it = reply.headers.find(name);
    return it == reply.headers.end() ? std::string() : it->second;
}

// `store` governs the disk copy only; a tile that may not be stored is still kept in memory.
// `freshUntil` is a point in time, not a duration.
struct Freshness {
    bool store = true;
    double freshUntil = 0;
};

// Text of blanks alone must return early: substr() throws when its start is npos.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A max-age value: digits only (no sign, fraction, exponent, "inf" or "nan"),
// as many as there are; nothing when it is not one.
std::optional<double> deltaSeconds(std::string value) {
    // A quoted value such as "\"60\"" is read as 60. The size test keeps a lone quote mark from
    // being taken for both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    double seconds = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capped at each digit, so a very long number cannot grow to infinity: "3600" goes 3, 36,
        // 360, 3600, while "99999999999" stops at 2147483648. Later characters are still checked,
        // so a letter after the cap makes the value unreadable.
        seconds = std::min(seconds * 10 + (c - '0'), MapTileSource::kLongestFreshSeconds);
    }
    return seconds;
}

// What the reply's Cache-Control and Expires allow, from `now` on, kept
// between the shortest and longest freshness whatever they say: a tile that is
// shown is not asked for again at every frame, nor kept for ever.
Freshness freshnessOf(const CurlReply& reply, double now) {
    // Lower-cased as a whole so that directive names match in whatever case the server wrote them.
    std::string control = header(reply, "cache-control");
    std::transform(control.begin(), control.end(), control.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Freshness freshness{true, now + MapTileSource::kDefaultFreshSeconds};
    bool noCache = false, maxAgeSeen = false;
    std::optional<double> maxAge;
    std::size_t start = 0;
    // "no-store, max-age=60" has 20 characters: the first pass ends at 8 and starts again at 9,
    // the second ends at 20 and sets start to 21, which stops the loop. An empty header makes one
    // pass that matches nothing, leaving the default freshness.
    while (start <= control.size()) {
        const auto end = std::min(control.find(',', start), control.size());
        const std::string directive = control.substr(start, end - start);
        start = end + 1;
        const auto equals = directive.find('=');
        // Without "=", `equals` is npos and substr() takes the whole directive, so bare names and
        // names with a value go through the same tests.
        const std::string name = trimmed(directive.substr(0, equals));
        if (name == "no-store") freshness.store = false;
        if (name == "no-cache") noCache = true;
        // The first max-age wins, even an unreadable one: "max-age=60, max-age=600" gives 60.
        if (name == "max-age" && !maxAgeSeen) {
            maxAgeSeen = true;
            if (equals != std::string::npos) maxAge = deltaSeconds(trimmed(directive.substr(equals + 1)));
        }
    }
    // Order of precedence: no-cache or an unreadable max-age, then a readable max-age, then
    // Expires, then the default set above.
    if (noCache || (maxAgeSeen && !maxAge)) {
        // Stale at once: a max-age that cannot be read counts as none left.
        freshness.freshUntil = now;
    } else if (maxAge) {
        freshness.freshUntil = now + *maxAge;
    } else if (const std::string expires = header(reply, "expires"); !expires.empty()) {
        // Expires is already a point in time, so `now` is not added to it as it is for max-age.
        const time_t when = curl_getdate(expires.c_str(), nullptr);
        // An Expires that cannot be read means already expired.
        freshness.freshUntil = when < 0 ? now : static_cast<double>(when);
    }
    // no-cache, max-age=0 and an Expires in the past all come out as now + 60 here.
    freshness.freshUntil = std::clamp(freshness.freshUntil, now + MapTileSource::kShortestFreshSeconds,
                                      now + MapTileSource::kLongestFreshSeconds);
    return freshness;
}

}  // namespace

MapTileSource::MapTileSource(std::string urlTemplate, std::filesystem::path cacheFolder, std::uintmax_t diskBudgetBytes)
    : urlTemplate_(std::move(urlTemplate)),
      disk_(std::move(cacheFolder), diskBudgetBytes),
      channel_(std::make_unique<HttpChannel>()) {}

// Callbacks hold their own reference to this flag, so a reply delivered after destruction sees
// false and returns before touching any member.
MapTileSource::~MapTileSource() { *alive_ = false; }

// Returns an owning copy: a caller's source stays alive even if setShared() replaces it meanwhile.
std::shared_ptr<MapTileSource> MapTileSource::shared() {
    std::lock_guard lock(sharedMutex);
    return installed();
}

void MapTileSource::setShared(std::shared_ptr<MapTileSource> source) {
    std::lock_guard lock(sharedMutex);
    installed() = std::move(source);
}

// An address lacking one of the three fields would be the same for different tiles, so it is
// refused and logged. An empty address means no tile server and is not logged. Both remove a
// source installed earlier.
void MapTileSource::installConfigured() {
    const std::string url = AppConfiguration::mapTilesURL();
    if (url.empty() || url.find("{z}") == std::string::npos || url.find("{x}") == std::string::npos ||
        url.find("{y}") == std::string::npos) {
        if (!url.empty()) SystemLog::write("Map tiles are not drawn: the tile address needs {z}, {x} and {y}");
        setShared(nullptr);
        return;
    }
    setShared(std::make_shared<MapTileSource>(url, Container::root() / "Library" / "Caches" / "MapTiles"));
}

// With z 3, x 4 and y 2, a template ending in "{z}/{x}/{y}.png" ends in "3/4/2.png".
std::string MapTileSource::urlFor(const MapTileKey& key) const {
    return replaced(replaced(replaced(urlTemplate_, "{z}", key.z), "{x}", key.x), "{y}", key.y);
}

// Adds or replaces a tile and drops the least recently used one when there are too many. One call
// adds at most one entry, so one removal restores the limit, and the new tile has the highest use
// number, so it is not the one removed.
void MapTileSource::keep(const MapTileKey& key, Kept kept) {
    kept.lastUse = ++uses_;
    memory_[key] = std::move(kept);
    if (memory_.size() <= kMemoryTiles) return;
    auto oldest = std::min_element(memory_.begin(), memory_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    memory_.erase(oldest);
}

std::shared_ptr<UIImage> MapTileSource::tile(const MapTileKey& key, const std::weak_ptr<UIView>& view) {
    const double now = Clock::current().now();
    auto found = memory_.find(key);
    if (found == memory_.end()) {
        if (auto cached = disk_.read(key)) {
            // No reply gives a tile longer than the longest freshness: a record that claims more
            // was not written by one (or the clock went back), so the tile is asked for again.
            const double freshUntil = cached->freshUntil > now + kLongestFreshSeconds ? now : cached->freshUntil;
            // A cached file that does not decode is forgotten, so the lookup below fails and the
            // tile is requested like one never seen.
            if (auto image = UIImage::imageWithData(cached->png, kLargestTilePixels))
                keep(key, {image, freshUntil, cached->etag, cached->lastModified});
            else
                disk_.forget(key);
        }
        found = memory_.find(key);
    }
    if (found != memory_.end()) {
        found->second.lastUse = ++uses_;
        // The kept tile is returned even when stale. The entry made in waiting_ lists no view; it
        // only marks the request as under way, so further draws do not start another.
        if (now >= found->second.freshUntil && !waiting_.count(key)) {
            waiting_[key];  // revalidated in the background; the kept tile shows meanwhile
            // The pointer into memory_ is used only while fetch() builds the request. The callback
            // must not hold it, as keep() may have removed the entry by then.
            fetch(key, &found->second);
        }
        return found->second.image;
    }
    if (auto failed = failedUntil_.find(key); failed != failedUntil_.end() && now < failed->second) return nullptr;
    // `first` is true only when the key had no entry; later views join the list of the request
    // already sent.
    auto [waiters, first] = waiting_.try_emplace(key);
    waiters->second.push_back(view);
    if (first) fetch(key, nullptr);
    return nullptr;
}

void MapTileSource::fetch(const MapTileKey& key, const Kept* stale) {
    CurlRequest request;
    request.url = urlFor(key);
    request.timeoutSeconds = kRequestTimeout;
    request.maximumReplyBytes = MapTileCache::kLargestTileBytes;
    request.headers.push_back(std::string("User-Agent: ") + kUserAgent);
    if (stale && !stale->etag.empty()) request.headers.push_back("If-None-Match: " + stale->etag);
    if (stale && !stale->lastModified.empty()) request.headers.push_back("If-Modified-Since: " + stale->lastModified);
    // `alive` is copied into the callback and must be tested before anything reached through
    // `this`.
    channel_->send(std::move(request), [this, alive = alive_, key](const CurlOutcome& outcome) {
        if (!*alive) return;
        const double now = Clock::current().now();
        // The list is taken out and the entry erased before any return below; an entry left behind
        // would stop this tile from ever being requested again.
        auto waiters = std::move(waiting_[key]);
        waiting_.erase(key);
        const CurlReply* reply = outcome.reply ? &*outcome.reply : nullptr;
        auto kept = memory_.find(key);
        // A 304 carries no image, only a new freshness for the copies already held.
        if (reply && reply->statusCode == 304) {
            const auto freshness = freshnessOf(*reply, now);
            const bool onDisk = disk_.refresh(key, freshness.freshUntil);
            if (kept != memory_.end()) {
                kept->second.freshUntil = freshness.freshUntil;
            } else if (!onDisk) {
                // Unchanged, but there is nothing kept to show: asking at once would get the same answer.
                failedUntil_[key] = now + kRetrySeconds;
                return;
            }
            // If the tile has left memory but is still on disk, the redraw makes tile() load it
            // from there.
            for (const auto& waiter : waiters)
                if (auto view = waiter.lock()) view->setNeedsDisplay();
            return;
        }
        std::shared_ptr<UIImage> image;
        if (reply && reply->statusCode == 200)
            image = UIImage::imageWithData(Bytes(reply->body.begin(), reply->body.end()), kLargestTilePixels);
        if (!image) {
            // A kept tile goes on showing; either way the server is left alone a while.
            if (kept != memory_.end()) kept->second.freshUntil = now + kRetrySeconds;
            else failedUntil_[key] = now + kRetrySeconds;
            return;
        }
        failedUntil_.erase(key);
        const auto freshness = freshnessOf(*reply, now);
        Kept tile{image, freshness.freshUntil, header(*reply, "etag"), header(*reply, "last-modified")};
        if (freshness.store)
            disk_.write(key, {Bytes(reply->body.begin(), reply->body.end()), tile.freshUntil, tile.etag,
                              tile.lastModified});
        // Comes after the disk write because the tile is moved from here.
        keep(key, std::move(tile));
        for (const auto& waiter : waiters)
            if (auto view = waiter.lock()) view->setNeedsDisplay();
    });
}

void MapTileSource::waitUntilIdle() { channel_->waitUntilIdle(); }
