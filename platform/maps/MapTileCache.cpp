/*
 * Stores each map tile as an image and a JSON record side by side in one folder, which is itself
 * the only index. A read needs both files and renews the image's modification time, which thereby
 * serves as the time of last use. A write replaces the image, then the record, then trims the
 * folder, oldest images first. Nothing but the folder's path and the budget is held in memory, so
 * sizes are counted afresh from the disk.
 */
#include "platform/maps/MapTileCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/NoFollowOpen.h"
#include "platform/foundation/OwnedDescriptor.h"
#include "platform/foundation/ReplacedFile.h"
#include "platform/maps/MapTileRecord.h"

namespace fs = std::filesystem;

namespace {

// The cache's folder, reached with no link followed (NoFollowOpen); closed when it goes.
struct Folder : OwnedDescriptor {
    explicit Folder(const fs::path& folder) : OwnedDescriptor(NoFollowOpen::folder(folder)) {}
};

struct Entry {
    std::string name;
    struct stat info;
};

// The regular files of the folder, as they are: a link among them is not looked through.
std::vector<Entry> regularFilesIn(const Folder& folder) {
    std::vector<Entry> files;
    // closedir() also closes the descriptor it was given, so a duplicate is listed and the
    // folder's own stays open for fstatat(). The two share one read position: list a Folder only
    // once. A folder that cannot be opened gives an empty list.
    const int listed = folder.get() >= 0 ? ::dup(folder.get()) : -1;
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0) ::close(listed);
        return files;
    }
    while (const dirent* entry = ::readdir(dir)) {
        // The name is copied because the next readdir() may overwrite its buffer.
        Entry file{entry->d_name, {}};
        if (::fstatat(folder.get(), entry->d_name, &file.info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.info.st_mode))
            files.push_back(std::move(file));
    }
    ::closedir(dir);
    return files;
}

// Replaced whole through a new file renamed over it: whatever was there (a
// FIFO, a link) is replaced, never opened, and a reader never sees half a file.
bool replaceFile(const fs::path& path, const void* data, std::size_t size) {
    return ReplacedFile::write(path, {{data, size}}, 0600, true).empty();
}

}  // namespace

MapTileCache::MapTileCache(fs::path folder, std::uintmax_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {}

// Zoom 3, column 4, row 2 gives "3-4-2.png"; the record differs only in its extension, which
// trim() relies on to pair them.
fs::path MapTileCache::pngPath(const MapTileKey& key) const {
    return folder_ / (std::to_string(key.z) + "-" + std::to_string(key.x) + "-" + std::to_string(key.y) + ".png");
}

fs::path MapTileCache::infoPath(const MapTileKey& key) const {
    auto path = pngPath(key);
    path.replace_extension(".json");
    return path;
}

std::optional<CachedMapTile> MapTileCache::read(const MapTileKey& key) {
    // The small record comes first, so a tile without a usable one is given up before its image is
    // loaded.
    const auto info = BoundedFile::read(infoPath(key), kLargestRecordBytes);
    if (info.outcome != BoundedFile::Outcome::Read) return std::nullopt;
    CachedMapTile tile;
    if (!MapTileRecord::read(info.bytes, tile)) return std::nullopt;
    const auto png = BoundedFile::read(pngPath(key), kLargestTileBytes);
    if (png.outcome != BoundedFile::Outcome::Read || png.bytes.empty()) return std::nullopt;
    tile.png.assign(png.bytes.begin(), png.bytes.end());
    // Its use keeps it from being the first to go; a file of other names is another's, and keeps its time.
    const Folder folder(folder_);
    const std::string name = pngPath(key).filename().string();
    struct stat used {};
    // The null times below mean now, for access and modification alike. A failure here is ignored
    // and the tile is still returned.
    if (folder.get() >= 0 && ::fstatat(folder.get(), name.c_str(), &used, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(used.st_mode) &&
        used.st_nlink == 1)
        ::utimensat(folder.get(), name.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    return tile;
}

bool MapTileCache::writeInfo(const MapTileKey& key, const CachedMapTile& tile) {
    const std::string record = MapTileRecord::write(tile);
    return replaceFile(infoPath(key), record.data(), record.size());
}

void MapTileCache::write(const MapTileKey& key, const CachedMapTile& tile) {
    // If the image cannot be stored, the earlier record stays as it was and nothing is trimmed.
    if (!replaceFile(pngPath(key), tile.png.data(), tile.png.size())) return;
    writeInfo(key, tile);
    trim();
}

bool MapTileCache::refresh(const MapTileKey& key, double freshUntil) {
    // The whole tile is read so that its validators are carried over into the new record; the read
    // also counts as a use. The image itself is not rewritten.
    auto tile = read(key);
    if (!tile) return false;
    tile->freshUntil = freshUntil;
    return writeInfo(key, *tile);
}

void MapTileCache::forget(const MapTileKey& key) {
    const Folder folder(folder_);
    if (folder.get() < 0) return;
    ::unlinkat(folder.get(), pngPath(key).filename().c_str(), 0);
    ::unlinkat(folder.get(), infoPath(key).filename().c_str(), 0);
}

std::uintmax_t MapTileCache::sizeOnDisk() const {
    std::uintmax_t total = 0;
    // Counts every regular file in the folder, tile or not, as trim() does.
    for (const auto& file : regularFilesIn(Folder(folder_))) total += static_cast<std::uintmax_t>(file.info.st_size);
    return total;
}

void MapTileCache::trim() {
    const Folder folder(folder_);
    std::vector<Entry> tiles;
    std::map<std::string, std::uintmax_t> records;
    std::uintmax_t total = 0;
    for (auto& file : regularFilesIn(folder)) {
        total += static_cast<std::uintmax_t>(file.info.st_size);
        const auto extension = fs::path(file.name).extension();
        // Only this branch moves the entry away, so the other one can still use its name; the size
        // was added before either.
        if (extension == ".png") tiles.push_back(std::move(file));
        else if (extension == ".json") records[file.name] = static_cast<std::uintmax_t>(file.info.st_size);
    }
    // A total exactly on the budget is left alone.
    if (total <= budget_) return;
    const auto used = [](const Entry& e) { return std::pair(e.info.st_mtim.tv_sec, e.info.st_mtim.tv_nsec); };
    std::sort(tiles.begin(), tiles.end(), [&](const Entry& a, const Entry& b) { return used(a) < used(b); });
    // With a budget of 100 and two tiles of 65 and 45 bytes, records included, the total is 110:
    // the older, of 65, goes, and at 45 the loop stops.
    for (const auto& tile : tiles) {
        if (total <= budget_) break;
        const std::string record = fs::path(tile.name).replace_extension(".json").string();
        std::uintmax_t bytes = static_cast<std::uintmax_t>(tile.info.st_size);
        if (const auto found = records.find(record); found != records.end()) bytes += found->second;
        // The minimum keeps the unsigned total from wrapping below zero.
        total -= std::min(total, bytes);
        ::unlinkat(folder.get(), tile.name.c_str(), 0);
        ::unlinkat(folder.get(), record.c_str(), 0);
    }
}
