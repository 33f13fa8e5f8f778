// A cached map tile's record as a launch reads it, then refreshed as a "not
// modified" answer does: what is read must read back the same. The header
// bytes a record keeps must also come back unchanged through their escaping.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "platform/foundation/Container.h"
#include "platform/maps/MapTileCache.h"
#include "platform/maps/MapTileRecord.h"

namespace {
const std::filesystem::path& folder() {
    static const auto tiles = Container::root() / "Library" / "Caches" / "MapTiles";
    return tiles;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzScratch::setUp();
    std::filesystem::create_directories(folder());
    // The image is not decoded here: any bytes stand for it.
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    FuzzScratch::writeInput(folder() / "1-0-0.png", png, sizeof png);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (MapTileRecord::unescaped(MapTileRecord::escaped(bytes)) != bytes) std::abort();

    MapTileCache cache(folder(), MapTileCache::kLargestTileBytes);
    const MapTileKey key{1, 0, 0};
    FuzzScratch::writeInput(folder() / "1-0-0.json", data, size);
    const auto tile = cache.read(key);
    if (!tile) return 0;
    if (!cache.refresh(key, tile->freshUntil)) std::abort();
    const auto again = cache.read(key);
    if (!again || again->freshUntil != tile->freshUntil || again->etag != tile->etag ||
        again->lastModified != tile->lastModified || again->png != tile->png)
        std::abort();
    return 0;
}
