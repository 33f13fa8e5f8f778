/*
 * Feeds the place index folders of town data, broken and sound, and checks what it makes of them.
 * Data it cannot use must give a null index and an error text that names the reason; usable data
 * must give the good towns and pass over the other entries. Every case writes its files into a
 * folder of its own under the test's home, so none sees another's data.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/maps/PlaceIndex.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
// The place-name data is read as a stream of towns, only from a regular file
// within its bound; a name no real town has is left out rather than kept.
TEST_F(DrivloTest, PlaceDataThatCannotBeUsedIsRefusedWithWhy) {
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"folder", "cities.json is a folder"},
        {"fifo", "cities.json is a FIFO"},
        {"object", "cities.json is not a list of towns"},
        {"cut", "cities.json is not JSON"},
        {"none", "cities.json holds no towns"},
        {"missing", "no "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = home() / c.name;
        // Made for every case; "missing" gets nothing more, so its folder exists but holds no
        // cities.json.
        fs::create_directories(folder);
        const auto file = folder / "cities.json";
        const std::string name = c.name;
        if (name == "folder") fs::create_directories(file);
        if (name == "fifo") {
            // Nobody writes to this FIFO, so a plain blocking open for reading would hang; it has
            // to be recognised by its file type first.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        // The town itself is sound; only the list around it is lacking.
        if (name == "object") std::ofstream(file) << R"({"name": "Springfield", "lat": "39.8", "lng": "-89.6"})";
        if (name == "cut") std::ofstream(file) << R"([{"name": "Springfield", "lat": "39.8", "lng": )";
        // Both coordinates are good, so the name of 300 characters is the only ground for leaving
        // the town out.
        if (name == "none") std::ofstream(file) << R"([{"name": ")" << std::string(300, 'x') << R"(", "lat": 1, "lng": 2}])";
        std::string error;
        EXPECT_EQ(PlaceIndex::load(folder.string(), &error), nullptr);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST_F(DrivloTest, TownsAreReadWhateverElseTheirEntriesHold) {
    const auto folder = home() / "towns";
    fs::create_directories(folder);
    // Coordinates come as text and as numbers. The name and lat nested inside the first entry must
    // not replace its own, and the entries that are no towns must not end the reading.
    std::ofstream(folder / "cities.json") << R"([
        {"name": "Springfield", "lat": "39.80172", "lng": -89.64371, "country": "US", "admin1": "IL",
         "alternates": [{"name": "not this one"}], "extra": {"lat": 0}},
        {"name": ")" << std::string(300, 'y') << R"(", "lat": 39.8, "lng": -89.6, "country": "US"},
        [1, 2], "a text", {"name": "Nowhere"}
    ])";
    // The code joins the town's country and admin1 with a dot: "US" and "IL" find Illinois.
    std::ofstream(folder / "admin1.json") << R"([{"code": "US.IL", "name": "Illinois"}])";
    std::string error;
    auto index = PlaceIndex::load(folder.string(), &error);
    ASSERT_NE(index, nullptr) << error;
    EXPECT_EQ(index->size(), 1u) << "only the town with a name of a real length and both coordinates";
    // Slightly off the town's own coordinates, so the search has to go by distance and not by
    // equality.
    auto town = index->nearest(39.8, -89.6);
    ASSERT_TRUE(town);
    EXPECT_EQ(town->name, "Springfield");
    EXPECT_EQ(town->region, "Illinois");
    EXPECT_EQ(town->countryCode, "US");
}
}  // namespace
