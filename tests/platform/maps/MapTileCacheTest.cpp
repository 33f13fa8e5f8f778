#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/Container.h"
#include "platform/maps/MapTileCache.h"
#include "platform/maps/MapTileRecord.h"
#include "tests/support/TestEnvironment.h"

namespace {
namespace fs = std::filesystem;

constexpr MapTileKey kKey{3, 4, 5};

class MapTileCacheTest : public DrivloTest {
protected:
    fs::path folder() const { return home() / "tiles"; }
    fs::path record() const { return folder() / "3-4-5.json"; }
    fs::path png() const { return folder() / "3-4-5.png"; }
    MapTileCache cache() const { return MapTileCache(folder(), 1 << 20); }
    static CachedMapTile tile() {
        return {{0x89, 'P', 'N', 'G'}, 1710507600, "\"v1\"", "Fri, 15 Mar 2024 12:00:00 GMT"};
    }
};

// The server's header bytes come back as they were, whatever they are; a time
// JSON cannot hold is kept as long past, and a record never aborts its reader.
TEST_F(MapTileCacheTest, ValidatorsOfAnyBytesAndTimesOfAnyValueAreKeptReadably) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double freshUntil;
        std::string etag, lastModified;
        double freshRead;
        std::string etagRead, lastModifiedRead;
    };
    const std::string longTag(MapTileRecord::kLongestValidator + 1, 'a');
    const Case cases[] = {
        {"plain", 1710507600.5, "\"v1\"", "Fri, 15 Mar 2024 12:00:00 GMT", 1710507600.5, "\"v1\"",
         "Fri, 15 Mar 2024 12:00:00 GMT"},
        {"not UTF-8", 1, "\"\xff\xfe\x80\"", "Fr\xe9, 15 M\xe4r 2024", 1, "\"\xff\xfe\x80\"", "Fr\xe9, 15 M\xe4r 2024"},
        {"percent signs", 1, "W/\"100%25\"", "%", 1, "W/\"100%25\"", "%"},
        {"infinite", inf, "\"v1\"", "", 0, "\"v1\"", ""},
        {"minus infinite", -inf, "", "", 0, "", ""},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "", "", 0, "", ""},
        {"too long to keep", 1, longTag, "x", 1, "", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cache = this->cache();
        ASSERT_NO_THROW(cache.write(kKey, {{1, 2, 3}, c.freshUntil, c.etag, c.lastModified}));
        std::optional<CachedMapTile> read;
        ASSERT_NO_THROW(read = cache.read(kKey));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->freshUntil, c.freshRead);
        EXPECT_EQ(read->etag, c.etagRead);
        EXPECT_EQ(read->lastModified, c.lastModifiedRead);
        EXPECT_EQ(read->png, (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_NO_THROW(cache.refresh(kKey, c.freshUntil));
        ASSERT_NO_THROW(read = cache.read(kKey));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->etag, c.etagRead) << "kept through a refresh";
    }
}

// A record damaged, planted or left by another version is passed over as if
// the tile were not kept: it is fetched again.
TEST_F(MapTileCacheTest, ARecordThatIsNotOneCountsAsNotKept) {
    const std::string cases[] = {
        R"({"fresh_until": null})",
        R"({"fresh_until": "soon", "etag": "\"v1\""})",
        R"({"fresh_until": true})",
        R"({"fresh_until": 1e999})",
        R"({"fresh_until": 1, "etag": 5})",
        R"({"fresh_until": 1, "etag": null})",
        R"({"fresh_until": 1, "last_modified": {"a": 1}})",
        R"({"fresh_until": 1, "last_modified": ["Fri"]})",
        R"([1, 2])",
        R"("fresh")",
        "not JSON",
        "",
        std::string(60000, '['),
        "{\"etag\": \"" + std::string(MapTileCache::kLargestRecordBytes, 'a') + "\"}",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        auto cache = this->cache();
        cache.write(kKey, tile());
        std::ofstream(record(), std::ios::trunc) << text;
        std::optional<CachedMapTile> read;
        ASSERT_NO_THROW(read = cache.read(kKey));
        EXPECT_FALSE(read);
        EXPECT_NO_THROW(EXPECT_FALSE(cache.refresh(kKey, 2)));
    }
    // Fields that are missing take their defaults; a validator that would end its header line is dropped.
    auto cache = this->cache();
    cache.write(kKey, tile());
    std::ofstream(record(), std::ios::trunc) << R"({"etag": "\"v1\"%0D%0AHost: elsewhere", "last_modified": "x"})";
    const auto read = cache.read(kKey);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->freshUntil, 0);
    EXPECT_EQ(read->etag, "");
    EXPECT_EQ(read->lastModified, "x");
}

// A folder or a FIFO where a tile or its record belongs is neither waited on
// nor a reason to stop: the tile counts as not kept, and a FIFO is replaced
// by the next write.
TEST_F(MapTileCacheTest, AFolderOrFifoInPlaceOfATileIsPassedOver) {
    struct Case {
        const char* what;
        bool png;   // in place of the image, else of the record
        bool fifo;  // else a folder
    };
    const Case cases[] = {
        {"image is a FIFO", true, true},
        {"record is a FIFO", false, true},
        {"image is a folder", true, false},
        {"record is a folder", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder());
        auto cache = this->cache();
        cache.write(kKey, tile());
        const auto planted = c.png ? png() : record();
        fs::remove(planted);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
        } else {
            fs::create_directories(planted / "inside");
        }
        EXPECT_FALSE(cache.read(kKey));
        EXPECT_FALSE(cache.refresh(kKey, 2));
        cache.write(kKey, tile());
        const auto read = cache.read(kKey);
        EXPECT_EQ(read.has_value(), c.fifo) << "a FIFO is replaced; a folder stays and the tile is not kept";
        cache.forget(kKey);
        EXPECT_FALSE(cache.read(kKey));
    }
}

// Links planted in the container for the cache's folders or files, or a tile
// hard-linked to a file outside, never lead a write, a use, a trim or a
// forgetting outside: a planted file is replaced, a planted folder refused.
TEST_F(MapTileCacheTest, NothingOutsideIsWrittenThroughALinkPlantedForTheTiles) {
    enum class Plant { LinkToFile, LinkToFolder, HardLink };
    struct Case {
        const char* what;
        fs::path where;
        Plant plant;
        bool kept;  // the tile is kept in the container
    };
    const fs::path tiles = Container::root() / "Library" / "Caches" / "MapTiles";
    const fs::path outside = home().string() + "-outside";
    const Case cases[] = {
        {"link for the image", tiles / "3-4-5.png", Plant::LinkToFile, true},
        {"link for the record", tiles / "3-4-5.json", Plant::LinkToFile, true},
        {"image hard-linked outside", tiles / "3-4-5.png", Plant::HardLink, true},
        {"record hard-linked outside", tiles / "3-4-5.json", Plant::HardLink, true},
        {"link for MapTiles", tiles, Plant::LinkToFolder, false},
        {"link for Caches", tiles.parent_path(), Plant::LinkToFolder, false},
    };
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Container::root() / "Library");
        fs::remove_all(outside);
        // Outside: a file, and a folder holding what a tile's files are named.
        fs::create_directories(outside / "folder");
        for (const auto& name : {"file", "folder/3-4-5.png", "folder/3-4-5.json"}) {
            std::ofstream(outside / name) << "outside";
            ::chmod((outside / name).c_str(), 0644);
            fs::last_write_time(outside / name, old);
        }
        fs::create_directories(c.where.parent_path());
        if (c.plant == Plant::LinkToFile) fs::create_symlink(outside / "file", c.where);
        if (c.plant == Plant::LinkToFolder) fs::create_directory_symlink(outside / "folder", c.where);
        if (c.plant == Plant::HardLink) fs::create_hard_link(outside / "file", c.where);

        MapTileCache cache(tiles, 120);  // one tile and its record: the second write trims
        if (c.plant == Plant::HardLink && c.where.extension() == ".png") {
            // With its record beside it, the planted image is used as a kept tile, which marks its use.
            std::ofstream(tiles / "3-4-5.json") << MapTileRecord::write(tile());
            EXPECT_TRUE(cache.read(kKey));
        }
        cache.write(kKey, tile());
        EXPECT_EQ(cache.read(kKey).has_value(), c.kept);
        cache.refresh(kKey, 2);
        cache.write({3, 4, 6}, tile());
        cache.forget(kKey);

        for (const auto& name : {"file", "folder/3-4-5.png", "folder/3-4-5.json"}) {
            SCOPED_TRACE(name);
            std::ifstream in(outside / name);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
            EXPECT_EQ(fs::status(outside / name).permissions(), fs::perms(0644));
            EXPECT_EQ(fs::last_write_time(outside / name), old);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(outside / "folder"), fs::directory_iterator()), 2);
    }
    fs::remove_all(outside);
}

}  // namespace
