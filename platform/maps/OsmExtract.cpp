/*
 * Reads the ways a map draws out of an OpenStreetMap file into flat arrays of points in
 * fixed-point world coordinates. read() goes through the file twice: the first pass picks ways by
 * their tags and notes their node ids, the second places just those nodes, and then each way's
 * points are joined up. refusal() is a separate check with a message for the user, which read()
 * does not call itself. cacheNameOf() derives a repeatable name from an extract's path.
 */
#include "platform/maps/OsmExtract.h"

#include <osmium/io/pbf_input.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/io/xml_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/thread/pool.hpp>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/maps/WebMercator.h"

namespace {

// Thrown to leave a pass from inside the reading loop. It is not a std::exception, so read() can
// tell a stop from a failure.
struct Stopped {};

// The length is tested first, as the subtraction would wrap round for a text shorter than the
// ending.
bool endsWith(const std::string& text, const char* end) {
    const std::size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// Only the end of the name counts, and case matters: "town.osm.pbf" is PBF, "town.PBF" is neither
// kind.
bool isPbf(const std::filesystem::path& file) { return endsWith(file.filename().string(), ".pbf"); }
bool isXml(const std::filesystem::path& file) { return endsWith(file.filename().string(), ".osm"); }

// A null value, which is what a missing tag gives, matches nothing, so callers need not test for
// the tag first.
bool is(const char* value, std::initializer_list<const char*> names) {
    if (!value) return false;
    return std::any_of(names.begin(), names.end(), [value](const char* name) { return std::strcmp(value, name) == 0; });
}

// What the way is on the map; nullopt for the ways a map leaves out.
std::optional<RoadMapFeature> featureOf(const osmium::Way& way) {
    const auto& tags = way.tags();
    using F = RoadMapFeature;
    // Tested before the closed-way rule, so a roundabout stays a road and is not taken for an
    // area.
    if (const char* highway = tags["highway"]) {
        if (is(highway, {"motorway", "motorway_link"})) return F::Motorway;
        if (is(highway, {"trunk", "trunk_link"})) return F::Trunk;
        if (is(highway, {"primary", "primary_link"})) return F::Primary;
        if (is(highway, {"secondary", "secondary_link"})) return F::Secondary;
        if (is(highway, {"tertiary", "tertiary_link"})) return F::Tertiary;
        if (is(highway, {"unclassified", "residential", "living_street", "road"})) return F::Street;
        if (is(highway, {"service"})) return F::Service;
        if (is(highway, {"track"})) return F::Track;
        if (is(highway, {"pedestrian", "footway", "cycleway", "path", "steps", "bridleway"})) return F::Path;
        // A highway value not listed leaves the way out altogether, whatever other tags it has.
        return std::nullopt;
    }
    const char* waterway = tags["waterway"];
    if (is(waterway, {"river", "canal"})) return F::River;
    if (is(waterway, {"stream", "ditch", "drain"})) return F::Stream;
    // Areas are closed ways; a multipolygon's parts are left out.
    if (!way.is_closed() || way.nodes().size() < 4) return std::nullopt;
    // From here on the way is closed with at least four node references: the smallest area, a
    // triangle, is A, B, C, A. The order of the tests decides between tags: a way with both
    // landuse=residential and leisure=park becomes Green, not Built.
    const char* landuse = tags["landuse"];
    const char* natural = tags["natural"];
    if (is(natural, {"water"}) || is(waterway, {"riverbank"}) || is(landuse, {"reservoir", "basin"})) return F::Water;
    if (is(natural, {"wood"}) || is(landuse, {"forest"})) return F::Wood;
    if (is(landuse, {"grass", "meadow", "farmland", "orchard", "vineyard", "recreation_ground"}) ||
        is(tags["leisure"], {"park", "garden"}))
        return F::Green;
    if (is(landuse, {"residential", "commercial", "industrial", "retail"})) return F::Built;
    return std::nullopt;
}

// A kept way as read, its nodes not yet placed.
struct WayOfRefs {
    RoadMapFeature feature;
    std::string name;
    // A slice of the one list of node ids shared by all ways: if the first way has 5 nodes it
    // holds 0 and 5, and the next starts at 5.
    std::size_t firstRef, refCount;
};

template <typename Each>
void readEntities(const osmium::io::File& file, osmium::osm_entity_bits::type kinds,
                  const std::function<bool()>& stopped, Each each) {
    // A pool of the reading's own, so no threads stay behind once it is done.
    osmium::thread::Pool pool{2};
    // Versions, times and users are not needed here, so their decoding is turned off.
    osmium::io::Reader reader{file, kinds, pool, osmium::io::read_meta::no};
    // `stopped` is asked once per buffer, not per item, so a stop takes effect when the next
    // buffer arrives.
    while (osmium::memory::Buffer buffer = reader.read()) {
        if (stopped && stopped()) {
            reader.close();
            throw Stopped{};
        }
        for (auto& item : buffer)
            if (osmium::osm_entity_bits::from_item_type(item.type()) & kinds) each(item);
    }
    // Closed explicitly because the reader's destructor cannot throw: an error that shows up only
    // at the end would be lost.
    reader.close();
}

}  // namespace

namespace OsmExtractReader {

// Returns an empty string when the file may be read, else a sentence for the user. The error_code
// forms are used so that a missing or unreadable file gives a message and not an exception.
std::string refusal(const std::filesystem::path& file, const Limits& limits) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return file.string() + " cannot be found";
    if (std::filesystem::is_directory(status)) return file.string() + " is a folder, not an OpenStreetMap extract";
    if (!std::filesystem::is_regular_file(status)) return file.string() + " is not a file";
    if (!isPbf(file) && !isXml(file)) return file.string() + " is not an .osm.pbf or .osm file";
    const auto bytes = std::filesystem::file_size(file, ec);
    const auto most = isPbf(file) ? limits.pbfBytes : limits.xmlBytes;
    // Must come before the size test: on failure file_size() returns the largest possible number,
    // which would be reported as too large.
    if (ec) return file.string() + " cannot be read: " + ec.message();
    auto size = [](std::uintmax_t n) {
        return n >= (1u << 20) ? std::to_string(n >> 20) + " MiB" : std::to_string(n) + " bytes";
    };
    if (bytes > most) return file.string() + " is too large (" + size(bytes) + "; at most " + size(most) + ")";
    return {};
}

// The path is made absolute and normalised before hashing, so "./a.osm" and "a.osm" in one folder
// get the same name, while files of the same name in different folders get different ones. "my
// town.osm.pbf" becomes "my-town-osm-pbf-" and 16 hex digits.
std::string cacheNameOf(const std::filesystem::path& extract) {
    std::error_code ec;
    const std::string path = std::filesystem::absolute(extract, ec).lexically_normal().string();
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same on every start
    for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    std::string stem = extract.filename().string();
    for (auto& c : stem)
        if (c == '.' || c == ' ') c = '-';
    return stem + "-" + hex;
}

// Scales the world's width to 2^32 steps: half of kWorldSize becomes 2147483648. The far edge
// would be 4294967296, one too many for 32 bits, so it is clamped to 4294967295; converting a
// double that does not fit is undefined.
void worldPointOf(double latitude, double longitude, std::uint32_t& x, std::uint32_t& y) {
    const CGPoint world = WebMercator::worldPoint({latitude, longitude});
    constexpr double kScale = 4294967296.0 / WebMercator::kWorldSize;
    auto fixed = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::floor(v * kScale), 0.0, 4294967295.0));
    };
    x = fixed(world.x);
    y = fixed(world.y);
}

// Returns nullopt both when stopped and on failure; `error` is cleared first and stays empty for a
// stop, which is how a caller tells them apart.
std::optional<OsmExtract> read(const std::filesystem::path& file, std::string& error,
                               const std::function<bool()>& stopped) {
    error.clear();
    try {
        const osmium::io::File input{file.string(), isPbf(file) ? "pbf" : "osm"};
        // First the ways a map shows, then the nodes they need.
        std::vector<WayOfRefs> ways;
        // Node ids of all kept ways, end to end and in drawing order, with repeats.
        std::vector<osmium::object_id_type> refs;
        readEntities(input, osmium::osm_entity_bits::way, stopped, [&](const osmium::memory::Item& item) {
            const auto& way = static_cast<const osmium::Way&>(item);
            const auto feature = featureOf(way);
            if (!feature) return;
            const char* name = way.tags()["name"];
            ways.push_back({*feature, name ? name : "", refs.size(), way.nodes().size()});
            for (const auto& node : way.nodes()) refs.push_back(node.ref());
        });
        // Sorted and without repeats, so that binary search finds an id and its position indexes
        // nodeX, nodeY and placed: refs 7, 3, 7 give needed 3, 7, and node 7 has index 1. Only
        // nodes that a kept way uses take up memory.
        std::vector<osmium::object_id_type> needed = refs;
        std::sort(needed.begin(), needed.end());
        needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
        std::vector<std::uint32_t> nodeX(needed.size()), nodeY(needed.size());
        std::vector<bool> placed(needed.size(), false);
        readEntities(input, osmium::osm_entity_bits::node, stopped, [&](const osmium::memory::Item& item) {
            const auto& node = static_cast<const osmium::Node&>(item);
            const auto at = std::lower_bound(needed.begin(), needed.end(), node.id());
            // Most extracts hold many nodes no kept way uses; lower_bound then lands on another id
            // or the end. A node without a valid location stays unplaced.
            if (at == needed.end() || *at != node.id() || !node.location().valid()) return;
            const auto i = static_cast<std::size_t>(at - needed.begin());
            worldPointOf(node.location().lat(), node.location().lon(), nodeX[i], nodeY[i]);
            placed[i] = true;
        });

        OsmExtract extract;
        for (auto& way : ways) {
            OsmExtractWay kept{way.feature, std::move(way.name), static_cast<std::uint32_t>(extract.xs.size()), 0};
            for (std::size_t r = way.firstRef; r < way.firstRef + way.refCount; ++r) {
                // Always finds the id, since `needed` was made from these same refs; a missing
                // node shows only in `placed`.
                const auto at = std::lower_bound(needed.begin(), needed.end(), refs[r]);
                const auto i = static_cast<std::size_t>(at - needed.begin());
                if (!placed[i]) continue;  // a node the extract cut off
                extract.xs.push_back(nodeX[i]);
                extract.ys.push_back(nodeY[i]);
                ++kept.pointCount;
            }
            // Checked after each way, so the next way's start index still fits its 32-bit field.
            if (extract.xs.size() > std::numeric_limits<std::uint32_t>::max()) {
                error = "it has too many points to index";
                return std::nullopt;
            }
            // Unplaced nodes can leave too few points to draw. The points just added are then
            // taken off again, so the arrays hold only points that belong to a kept way.
            if (kept.pointCount < (isArea(kept.feature) ? 3u : 2u)) {
                extract.xs.resize(kept.firstPoint);
                extract.ys.resize(kept.firstPoint);
                continue;
            }
            extract.ways.push_back(std::move(kept));
        }
        return extract;
    } catch (const Stopped&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace OsmExtractReader
