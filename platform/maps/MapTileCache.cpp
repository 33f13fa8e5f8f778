#include "platform/maps/MapTileCache.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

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
    std::ifstream png(pngPath(key), std::ios::binary);
    std::ifstream info(infoPath(key));
    if (!png || !info) return std::nullopt;
    CachedMapTile tile;
    tile.png.assign(std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>());
    const auto described = nlohmann::json::parse(info, nullptr, false);
    if (tile.png.empty() || !described.is_object()) return std::nullopt;
    tile.freshUntil = described.value("fresh_until", 0.0);
    tile.etag = described.value("etag", "");
    tile.lastModified = described.value("last_modified", "");
    // Its use keeps it from being the first to go.
    std::error_code error;
    fs::last_write_time(pngPath(key), fs::file_time_type::clock::now(), error);
    return tile;
}

void MapTileCache::writeInfo(const MapTileKey& key, const CachedMapTile& tile) {
    std::ofstream(infoPath(key)) << nlohmann::json{
        {"fresh_until", tile.freshUntil}, {"etag", tile.etag}, {"last_modified", tile.lastModified}}.dump();
}

void MapTileCache::write(const MapTileKey& key, const CachedMapTile& tile) {
    std::error_code error;
    fs::create_directories(folder_, error);
    {
        std::ofstream png(pngPath(key), std::ios::binary | std::ios::trunc);
        png.write(reinterpret_cast<const char*>(tile.png.data()), static_cast<std::streamsize>(tile.png.size()));
        if (!png) {
            png.close();
            fs::remove(pngPath(key), error);
            return;
        }
    }
    writeInfo(key, tile);
    trim();
}

void MapTileCache::refresh(const MapTileKey& key, double freshUntil) {
    auto tile = read(key);
    if (!tile) return;
    tile->freshUntil = freshUntil;
    writeInfo(key, *tile);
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
