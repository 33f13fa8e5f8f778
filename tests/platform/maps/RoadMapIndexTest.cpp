#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Container.h"
#include "platform/graphics/UIImage.h"
#include "platform/maps/OsmExtract.h"
#include "platform/maps/RoadMapGrid.h"
#include "platform/maps/RoadMapIndex.h"
#include "platform/maps/RoadTileDrawing.h"
#include "tests/support/TestEnvironment.h"

namespace {
namespace fs = std::filesystem;

struct Place {
    double latitude, longitude;
};

// An extract of one line through the places, of a feature.
OsmExtract lineThrough(const std::vector<Place>& places, RoadMapFeature feature = RoadMapFeature::Street,
                       int copies = 1) {
    OsmExtract extract;
    for (int copy = 0; copy < copies; ++copy) {
        extract.ways.push_back({feature, "Way " + std::to_string(copy), static_cast<std::uint32_t>(extract.xs.size()),
                                static_cast<std::uint32_t>(places.size())});
        for (const auto& place : places) {
            std::uint32_t x = 0, y = 0;
            OsmExtractReader::worldPointOf(place.latitude, place.longitude, x, y);
            extract.xs.push_back(x);
            extract.ys.push_back(y);
        }
    }
    return extract;
}

// What the index was made from: an extract of a few hundred bytes.
constexpr RoadMapIndex::Source kTinyExtract{257, 1710504000000000000};
// Streets are kept in cells of zoom 13.
constexpr int kStreetZoom = 13;

bool isLand(RGBA8 pixel) { return std::abs(pixel.r - 237) <= 3 && std::abs(pixel.g - 235) <= 3 && std::abs(pixel.b - 227) <= 3; }

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RoadMapIndexTest : public DrivloTest {
protected:
    fs::path folder() const { return home() / "Library" / "Caches" / "MapRoads"; }
    fs::path file() const { return folder() / "extract.roads"; }
    std::shared_ptr<const RoadMapIndex> made(const OsmExtract& extract) {
        std::string error;
        EXPECT_TRUE(RoadMapIndex::write(extract, kTinyExtract, file(), error)) << error;
        auto index = RoadMapIndex::open(file(), kTinyExtract, error);
        EXPECT_TRUE(index) << error;
        return index;
    }
    std::vector<std::uint32_t> waysIn(const RoadMapIndex& index, int zoom, std::uint64_t x, std::uint64_t y) const {
        std::vector<std::uint32_t> found;
        index.waysNear(RoadMapFeature::Street, zoom, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), found);
        return found;
    }
};

// A line is kept in the cells it crosses, each one, and not in the rest of its
// bounding box; a line across the world takes an index of its length, not of
// the world's area.
TEST_F(RoadMapIndexTest, ALineIsFoundInEveryCellItCrossesAndNoneFarFromIt) {
    struct Case {
        const char* what;
        std::vector<Place> places;
    };
    const Case cases[] = {
        {"a diagonal across Istria", {{44.80, 13.55}, {45.50, 14.30}}},
        {"a steep line and a flat one", {{44.80, 13.55}, {45.60, 13.62}, {45.58, 14.40}}},
        {"a line due north", {{44.80, 13.60}, {45.40, 13.60}}},
        {"a diagonal across the world", {{-85, -180}, {85, 179.999}}},
        {"across Europe", {{36, -9}, {60, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto extract = lineThrough(c.places);
        const auto index = made(extract);
        ASSERT_TRUE(index);
        // Every cell a point of the line lies in, sampled far finer than the cells.
        std::set<std::pair<std::uint64_t, std::uint64_t>> crossed;
        std::uint64_t columns = 0, rows = 0;
        for (std::size_t p = 1; p < extract.xs.size(); ++p) {
            const double x0 = extract.xs[p - 1], y0 = extract.ys[p - 1], x1 = extract.xs[p], y1 = extract.ys[p];
            const double cellSide = std::ldexp(1.0, 32 - kStreetZoom);
            const int steps = static_cast<int>(8 * (std::abs(x1 - x0) + std::abs(y1 - y0)) / cellSide) + 2;
            for (int s = 0; s <= steps; ++s) {
                const double t = double(s) / steps;
                crossed.insert({static_cast<std::uint64_t>((x0 + t * (x1 - x0)) / cellSide),
                                static_cast<std::uint64_t>((y0 + t * (y1 - y0)) / cellSide)});
            }
            columns += static_cast<std::uint64_t>(std::abs(x1 - x0) / cellSide) + 1;
            rows += static_cast<std::uint64_t>(std::abs(y1 - y0) / cellSide) + 1;
        }
        for (const auto& [x, y] : crossed) {
            ASSERT_EQ(waysIn(*index, kStreetZoom, x, y), std::vector<std::uint32_t>{0}) << "cell " << x << ", " << y;
            // A tile inside the cell, closer in, finds it too.
            ASSERT_EQ(waysIn(*index, kStreetZoom + 2, 4 * x + 1, 4 * y + 2).size(), 1u);
        }
        // Each piece of the line, with the cells it passes close by: some per cell crossed, never its box.
        EXPECT_LE(index->entryCount(), 3 * (columns + rows));
        EXPECT_LE(fs::file_size(file()), 64u * (columns + rows) + 4096);
        EXPECT_LE(index->entryCount(), RoadMapIndex::mostEntriesFor(kTinyExtract.bytes));
    }
    // The corners of a diagonal's box are far from it.
    const auto extract = lineThrough(cases[0].places);
    const auto index = made(extract);
    const auto cellOf = [](std::uint32_t v) { return std::uint64_t(v) >> (32 - kStreetZoom); };
    EXPECT_TRUE(waysIn(*index, kStreetZoom, cellOf(extract.xs[0]), cellOf(extract.ys[1])).empty());
    EXPECT_TRUE(waysIn(*index, kStreetZoom, cellOf(extract.xs[1]), cellOf(extract.ys[0])).empty());
}

// The drawing of a diagonal is whole: each tile along it, at the zoom its
// cells are kept at and closer in, has the line where it passes.
TEST_F(RoadMapIndexTest, ADiagonalIsDrawnInEveryTileAlongIt) {
    const Place from{44.90, 13.70}, to{45.00, 13.86};
    const auto index = made(lineThrough({from, to}));
    ASSERT_TRUE(index);
    for (int zoom : {13, 15}) {
        SCOPED_TRACE(zoom);
        const double tiles = std::ldexp(1.0, zoom);
        std::map<std::pair<int, int>, RoadTile> drawn;
        for (int s = 1; s < 400; ++s) {
            const double t = s / 400.0;
            std::uint32_t x = 0, y = 0;
            OsmExtractReader::worldPointOf(from.latitude + t * (to.latitude - from.latitude),
                                           from.longitude + t * (to.longitude - from.longitude), x, y);
            const double tileX = x / 4294967296.0 * tiles, tileY = y / 4294967296.0 * tiles;
            const MapTileKey key{zoom, static_cast<int>(tileX), static_cast<int>(tileY)};
            const int px = static_cast<int>((tileX - key.x) * RoadTileDrawing::kTileSize);
            const int py = static_cast<int>((tileY - key.y) * RoadTileDrawing::kTileSize);
            // A point of the line a few pixels from the tile's edge, so its whole width is inside.
            if (px < 3 || py < 3 || px > 252 || py > 252) continue;
            auto [tile, first] = drawn.try_emplace({key.x, key.y});
            if (first) tile->second = RoadTileDrawing::draw(*index, key, 1);
            ASSERT_TRUE(tile->second.image) << "tile " << key.x << ", " << key.y;
            EXPECT_FALSE(isLand(tile->second.image->pixelAt(px, py)))
                << "tile " << key.x << ", " << key.y << " at " << px << ", " << py;
        }
        EXPECT_GE(drawn.size(), 3u);
    }
}

// However few its bytes, an extract's index holds no more than its size
// allows: ways across the world are refused while they are indexed, before
// their cells are kept, and nothing is written.
TEST_F(RoadMapIndexTest, AnExtractIsRefusedAsSoonAsItsIndexOutgrowsItsSize) {
    struct Case {
        const char* what;
        OsmExtract extract;
        bool kept;
    };
    const std::vector<Place> acrossTheWorld{{-85, -180}, {85, 179.999}};
    // From pole to pole and back, 30 times, each a few cells wide.
    std::vector<Place> zigzag;
    for (int i = 0; i <= 30; ++i) zigzag.push_back({i % 2 ? 85.0 : -85.0, -180.0 + 10 * i});
    const Case cases[] = {
        {"one street across the world", lineThrough(acrossTheWorld), true},
        {"eight streets across the world", lineThrough(acrossTheWorld, RoadMapFeature::Street, 8), false},
        {"a street across the world and back eight times",
         lineThrough({{-85, -180}, {85, 179.999}, {-85, -180}, {85, 179.999}, {-85, -180}, {85, 179.999},
                      {-85, -180}, {85, 179.999}, {-85, -180}, {85, 179.999}}),
         // Back over the same cells: each kept once.
         true},
        {"a street zigzagging over the world", lineThrough(zigzag), false},
        {"a wood as large as the world", lineThrough({{-85, -180}, {85, -180}, {85, 179.999}, {-85, -180}}, RoadMapFeature::Wood),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder());
        std::string error;
        const bool written = RoadMapIndex::write(c.extract, kTinyExtract, file(), error);
        EXPECT_EQ(written, c.kept) << error;
        if (c.kept) {
            const auto index = RoadMapIndex::open(file(), kTinyExtract, error);
            ASSERT_TRUE(index) << error;
            EXPECT_LE(index->entryCount(), RoadMapIndex::mostEntriesFor(kTinyExtract.bytes));
        } else {
            EXPECT_NE(error.find("more map cells than an extract of 257 bytes may"), std::string::npos) << error;
            EXPECT_FALSE(fs::exists(file()));
            EXPECT_TRUE(!fs::exists(folder()) || fs::is_empty(folder())) << "nothing half-written left behind";
        }
    }
    // The bound grows with the extract: real roads fit with room to spare.
    EXPECT_GE(RoadMapIndex::mostEntriesFor(std::uint64_t(512) << 20), std::uint64_t(64) << 20);
}

// The walk along the lines is bounded by the extract's size, not only the
// entries it leaves: a line that goes back and forth across the world over
// the same cells is left out, as are lines whose pieces cross the world too
// often for their bytes, the cheapest lines first, so the streets beside them
// are still kept.
TEST_F(RoadMapIndexTest, TheCellsWalkedAreBoundedByTheExtractsSizeHoweverOftenALineCrossesThem) {
    const std::vector<Place> street{{44.90, 13.70}, {44.901, 13.702}, {44.903, 13.701}};
    // Between two nodes at the world's corners, again and again.
    const auto backAndForth = [](int points) {
        std::vector<Place> places;
        for (int i = 0; i < points; ++i) places.push_back(i % 2 ? Place{85, 179.999} : Place{-85, -180});
        return places;
    };
    // A road of many short pieces winding across Istria: real roads, all kept.
    std::vector<Place> winding;
    for (int i = 0; i < 20000; ++i) winding.push_back({44.8 + i * 0.00003, 13.6 + 0.01 * std::sin(i * 0.05)});
    struct Case {
        const char* what;
        std::vector<std::vector<Place>> lines;  // besides the street, after it
        std::uint64_t bytes;                    // the extract's, about what its XML would take
        std::uint64_t leftOut;
    };
    const Case cases[] = {
        {"one line back and forth 600 times", {backAndForth(600)}, 600 * 16 + 400, 1},
        {"one line back and forth 60,000 times", {backAndForth(60000)}, 60000 * 16 + 400, 1},
        {"the same line in a larger extract, still too large", {backAndForth(600)}, 2 << 20, 1},
        {"a line across the world once, and two back and forth", {backAndForth(2), backAndForth(900), backAndForth(700)},
         1600 * 16 + 600, 2},
        {"a road of many short pieces", {winding}, 20000 * 110, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto extract = lineThrough(street);
        for (const auto& places : c.lines) {
            const auto more = lineThrough(places);
            extract.ways.push_back(more.ways[0]);
            extract.ways.back().firstPoint = static_cast<std::uint32_t>(extract.xs.size());
            extract.xs.insert(extract.xs.end(), more.xs.begin(), more.xs.end());
            extract.ys.insert(extract.ys.end(), more.ys.begin(), more.ys.end());
        }
        const RoadMapIndex::Source source{c.bytes, kTinyExtract.modifiedNanoseconds};
        fs::remove_all(folder());
        std::string error;
        RoadMapIndex::Work work;
        ASSERT_TRUE(RoadMapIndex::write(extract, source, file(), error, {}, &work)) << error;
        EXPECT_LE(work.cellsWalked, RoadMapIndex::mostCellsWalkedFor(c.bytes));
        EXPECT_GT(work.cellsWalked, 0u);
        EXPECT_EQ(work.linesLeftOut, c.leftOut);
        const auto index = RoadMapIndex::open(file(), source, error);
        ASSERT_TRUE(index) << error;
        EXPECT_EQ(index->wayCount(), extract.ways.size() - c.leftOut);
        std::uint32_t x = 0, y = 0;
        OsmExtractReader::worldPointOf(street[0].latitude, street[0].longitude, x, y);
        const auto found = waysIn(*index, kStreetZoom, x >> (32 - kStreetZoom), y >> (32 - kStreetZoom));
        EXPECT_NE(std::find(found.begin(), found.end(), 0u), found.end()) << "the street is kept";
    }
    // The bound grows with the extract, far beyond what real roads walk.
    EXPECT_GE(RoadMapIndex::mostCellsWalkedFor(std::uint64_t(512) << 20), std::uint64_t(4) << 30);
}

// What a piece of a line will cost is known before it is walked: the cells
// its walk visits are never more than three times the columns and rows it
// spans, whatever its slope, length and place.
TEST_F(RoadMapIndexTest, APiecesWalkIsWithinThreeTimesTheCellsItSpans) {
    std::uint64_t seed = 12345;
    const auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(seed >> 32);
    };
    for (int shift : {32 - 13, 32 - 9, 32 - 5}) {
        const std::uint64_t reach = (std::uint64_t(1) << shift) / 16;
        for (int i = 0; i < 3000; ++i) {
            // Short pieces near one place, and long ones anywhere.
            const std::uint32_t ax = next(), ay = next();
            const std::uint32_t span = i % 2 ? 0xFFFFFFFFu : (std::uint32_t(1) << shift) * 3;
            const std::uint32_t bx = i % 2 ? next() : ax + next() % span, by = i % 2 ? next() : ay + next() % span;
            std::uint64_t visited = 0;
            RoadMapGrid::forEachCellAlong(ax, ay, bx, by, shift, reach, [&](std::uint64_t, std::uint64_t) {
                ++visited;
                return true;
            });
            ASSERT_LE(visited, 3 * RoadMapGrid::cellsSpanned(ax, ay, bx, by, shift, reach))
                << ax << "," << ay << " to " << bx << "," << by << " in cells of 2^" << shift;
        }
    }
}

// Stopping is heard inside a way as well as between ways: indexing returns at
// the first sign, writing nothing.
TEST_F(RoadMapIndexTest, StoppingEndsIndexingAtOnceAndWritesNothing) {
    // One long street and more: without stopping, all would be indexed.
    auto extract = lineThrough({{-85, -180}, {85, 179.999}});
    const auto more = lineThrough({{44.80, 13.55}, {45.50, 14.30}}, RoadMapFeature::Street, 3);
    for (const auto& way : more.ways) {
        extract.ways.push_back(way);
        extract.ways.back().firstPoint += static_cast<std::uint32_t>(extract.xs.size());
    }
    extract.xs.insert(extract.xs.end(), more.xs.begin(), more.xs.end());
    extract.ys.insert(extract.ys.end(), more.ys.begin(), more.ys.end());
    for (int stopAt : {1, 2, 3}) {
        SCOPED_TRACE(stopAt);
        int asked = 0;
        std::string error = "not cleared";
        EXPECT_FALSE(RoadMapIndex::write(extract, kTinyExtract, file(), error, [&] { return ++asked >= stopAt; }));
        EXPECT_EQ(asked, stopAt) << "it returns when first told";
        EXPECT_EQ(error, "");
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_TRUE(!fs::exists(folder()) || fs::is_empty(folder()));
    }
    // Asked once before the first way and again within its one long piece.
    int asked = 0;
    std::string error;
    EXPECT_TRUE(RoadMapIndex::write(extract, kTinyExtract, file(), error, [&] { return ++asked < 0; })) << error;
    EXPECT_GT(asked, 1 + int(extract.ways.size()));
}

// What stands in the index's place or its folders (a FIFO, a folder, a link
// planted by another program, a name hard-linked outside) is neither waited
// on nor followed: opening refuses it at once, and writing puts a new file in
// its place, or fails, and nothing outside the container changes.
TEST_F(RoadMapIndexTest, WhatStandsInTheIndexsPlaceIsNeitherWaitedOnNorFollowed) {
    enum class Plant { Fifo, Folder, LinkToFile, LinkToFolder, HardLink };
    struct Case {
        const char* what;
        std::function<fs::path()> where;
        Plant plant;
        bool written;  // whether a new index takes its place
    };
    const Case cases[] = {
        {"FIFO for the index", [this] { return file(); }, Plant::Fifo, true},
        {"folder for the index", [this] { return file(); }, Plant::Folder, false},
        {"link for the index", [this] { return file(); }, Plant::LinkToFile, true},
        {"index hard-linked outside", [this] { return file(); }, Plant::HardLink, true},
        {"link for MapRoads", [this] { return folder(); }, Plant::LinkToFolder, false},
        {"link for Caches", [this] { return folder().parent_path(); }, Plant::LinkToFolder, false},
    };
    const fs::path outside = home().string() + "-outside";
    const auto extract = lineThrough({{44.80, 13.55}, {45.50, 14.30}});
    std::string error;
    // A whole index of the extract, to be linked to from inside.
    fs::create_directories(outside / "folder");
    ASSERT_TRUE(RoadMapIndex::write(extract, kTinyExtract, outside / "index.roads", error)) << error;
    const std::string indexBytes = readFile(outside / "index.roads");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home() / "Library");
        fs::remove_all(outside / "folder");
        fs::create_directories(outside / "folder");
        std::ofstream(outside / "index.roads", std::ios::binary) << indexBytes;
        ::chmod((outside / "index.roads").c_str(), 0644);
        const fs::path planted = c.where();
        fs::create_directories(planted.parent_path());
        switch (c.plant) {
            case Plant::Fifo: ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0); break;
            case Plant::Folder: fs::create_directories(planted / "inside"); break;
            case Plant::LinkToFile: fs::create_symlink(outside / "index.roads", planted); break;
            case Plant::LinkToFolder: fs::create_directory_symlink(outside / "folder", planted); break;
            case Plant::HardLink: fs::create_hard_link(outside / "index.roads", planted); break;
        }
        if (c.plant != Plant::HardLink) {
            EXPECT_FALSE(RoadMapIndex::open(file(), kTinyExtract, error));
            EXPECT_NE(error, "") << "said why";
        }

        EXPECT_EQ(RoadMapIndex::write(extract, kTinyExtract, file(), error), c.written) << error;

        EXPECT_EQ(RoadMapIndex::open(file(), kTinyExtract, error) != nullptr, c.written) << error;
        if (c.written) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
            EXPECT_EQ(fs::hard_link_count(file()), 1u);
        }
        EXPECT_EQ(readFile(outside / "index.roads"), indexBytes);
        EXPECT_EQ(fs::status(outside / "index.roads").permissions(), static_cast<fs::perms>(0644));
        EXPECT_TRUE(fs::is_empty(outside / "folder"));
    }
    fs::remove_all(outside);
}

}  // namespace
