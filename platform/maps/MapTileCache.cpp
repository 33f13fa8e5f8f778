#include "platform/maps/MapTileCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/foundation/BoundedFile.h"
#include "platform/maps/MapTileRecord.h"

namespace fs = std::filesystem;

namespace {

// A new file beside `path` renamed over it: whatever was there (a FIFO, a
// link) is replaced, never opened, and a reader never sees half a file. A
// cache needs no flush to the disk: a tile lost to a power cut is fetched again.
bool replaceFile(const fs::path& path, const void* data, std::size_t size) {
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const auto* bytes = static_cast<const char*>(data);
    bool ok = true;
    for (std::size_t done = 0; ok && done < size;) {
        const auto n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace

MapTileCache::MapTileCache(fs::path folder, std::uintmax_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {}

fs::path MapTileCache::pngPath(const MapTileKey& key) const {
    return folder_ / (std::to_string(key.z) + "-" + std::to_string(key.x) + "-" + std::to_string(key.y) + ".png");
}

fs::path MapTileCache::infoPath(const MapTileKey& key) const {
    auto path = pngPath(key);
    path.replace_extension(".json");
    return path;
}

std::optional<CachedMapTile> MapTileCache::read(const MapTileKey& key) {
    const auto info = BoundedFile::read(infoPath(key), kLargestRecordBytes);
    if (info.outcome != BoundedFile::Outcome::Read) return std::nullopt;
    CachedMapTile tile;
    if (!MapTileRecord::read(info.bytes, tile)) return std::nullopt;
    const auto png = BoundedFile::read(pngPath(key), kLargestTileBytes);
    if (png.outcome != BoundedFile::Outcome::Read || png.bytes.empty()) return std::nullopt;
    tile.png.assign(png.bytes.begin(), png.bytes.end());
    // Its use keeps it from being the first to go.
    std::error_code error;
    fs::last_write_time(pngPath(key), fs::file_time_type::clock::now(), error);
    return tile;
}

bool MapTileCache::writeInfo(const MapTileKey& key, const CachedMapTile& tile) {
    const std::string record = MapTileRecord::write(tile);
    return replaceFile(infoPath(key), record.data(), record.size());
}

void MapTileCache::write(const MapTileKey& key, const CachedMapTile& tile) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (!replaceFile(pngPath(key), tile.png.data(), tile.png.size())) return;
    writeInfo(key, tile);
    trim();
}

bool MapTileCache::refresh(const MapTileKey& key, double freshUntil) {
    auto tile = read(key);
    if (!tile) return false;
    tile->freshUntil = freshUntil;
    return writeInfo(key, *tile);
}

void MapTileCache::forget(const MapTileKey& key) {
    std::error_code error;
    fs::remove(pngPath(key), error);
    fs::remove(infoPath(key), error);
}

std::uintmax_t MapTileCache::sizeOnDisk() const {
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error))
        if (entry.is_regular_file(error)) total += entry.file_size(error);
    return total;
}

void MapTileCache::trim() {
    struct Kept {
        fs::path png;
        fs::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Kept> tiles;
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file(error)) continue;
        const auto bytes = entry.file_size(error);
        total += bytes;
        if (entry.path().extension() == ".png") tiles.push_back({entry.path(), entry.last_write_time(error), bytes});
    }
    if (total <= budget_) return;
    std::sort(tiles.begin(), tiles.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const auto& tile : tiles) {
        if (total <= budget_) break;
        auto info = tile.png;
        info.replace_extension(".json");
        std::uintmax_t bytes = tile.bytes;
        if (const auto infoBytes = fs::file_size(info, error); !error) bytes += infoBytes;
        total -= std::min(total, bytes);
        fs::remove(tile.png, error);
        fs::remove(info, error);
    }
}
