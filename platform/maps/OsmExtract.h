#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/maps/RoadMapFeature.h"

// The ways a map shows, read from an OpenStreetMap extract (".osm.pbf" or
// ".osm") with libosmium: roads of the highway classes with their names,
// waterways, and closed ways of water and land use. Points are Web Mercator
// world points in fixed point: the world's width is 2^32.
struct OsmExtractWay {
    RoadMapFeature feature = RoadMapFeature::Street;
    std::string name;
    std::uint32_t firstPoint = 0, pointCount = 0;
};

struct OsmExtract {
    std::vector<OsmExtractWay> ways;
    std::vector<std::uint32_t> xs, ys;  // every way's points, one after another
};

namespace OsmExtractReader {

// The largest extracts read: a bigger file would take the memory of a small
// machine to index (XML takes about eight times the bytes of PBF).
struct Limits {
    std::uintmax_t pbfBytes = std::uintmax_t(512) << 20;
    std::uintmax_t xmlBytes = std::uintmax_t(4) << 30;
};

// Why a file cannot be an extract (missing, a folder, another kind of file,
// too large), in words for the log; empty when it may be read.
std::string refusal(const std::filesystem::path& file, const Limits& limits);

// Reads the file; nullopt and `error` when it cannot be read as an extract,
// or when `stopped` said so (then `error` is empty).
std::optional<OsmExtract> read(const std::filesystem::path& file, std::string& error,
                               const std::function<bool()>& stopped);

// The name of what is kept for the extract in a cache folder (its index, its
// road database): its file name and a hash of its whole path, so two
// extracts of one name keep two.
std::string cacheNameOf(const std::filesystem::path& extract);

// The world point of a latitude and longitude in the extract's fixed point.
void worldPointOf(double latitude, double longitude, std::uint32_t& x, std::uint32_t& y);

}  // namespace OsmExtractReader
