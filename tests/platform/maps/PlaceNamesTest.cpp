/*
 * Checks how coordinates become place names and typed towns become coordinates, from small town
 * lists each test writes into its own folder. The geocoding tests install an OfflineGeocoder as
 * CLGeocoder's shared backend, ask, and run the main run loop until the answer has come. Others
 * work on PlaceIndex directly, comparing its nearest town with a plain search and stopping its
 * reading and sorting part-way. The PlaceNamesLoader tests replace the reading by a function they
 * control, so they decide when a reading ends and can tell work on its thread from callbacks on
 * the main run loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/GreatCircle.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/PlaceIndex.h"
#include "platform/maps/PlaceNamesLoader.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// The texts are borrowed, not copied: whatever a row's pointers refer to must outlive the row.
struct TownRow {
    const char* name;
    double lat, lng;
    const char* country;
    const char* admin1;
};

// A few towns in the data's own layout: coordinates as texts, the region as a code.
const TownRow kTowns[] = {
    {"Springfield", 39.80172, -89.64371, "US", "IL"},
    {"Chatham", 39.67616, -89.70454, "US", "IL"},
    {"Saint Louis", 38.62727, -90.19789, "US", "MO"},
    {"Lambasa", -16.41667, 179.38333, "FJ", "03"},
    {"Apia", -13.83333, -171.76666, "WS", "11"},
    {"Suva", -18.14161, 178.44149, "FJ", "01"},
};

// Writes the rows as cities.json and, unless told otherwise, three region names as admin1.json.
// FJ.01 and WS.11 have no name there, so Apia can show what becomes of a region without one.
void writeData(const fs::path& folder, const std::vector<TownRow>& towns, bool withRegions = true) {
    fs::create_directories(folder);
    nlohmann::json cities = nlohmann::json::array();
    // std::to_string keeps six decimals, so 39.80172 is written as "39.801720". Random coordinates
    // are rounded by well under a metre, inside the tolerance of the test that compares distances.
    for (const auto& t : towns)
        cities.push_back({{"name", t.name}, {"lat", std::to_string(t.lat)}, {"lng", std::to_string(t.lng)},
                          {"country", t.country}, {"admin1", t.admin1}, {"admin2", ""}});
    // One row more than the caller gave, with a latitude that is no number and an empty longitude.
    // An index of the folder must therefore count exactly the caller's towns.
    cities.push_back({{"name", "No coordinates"}, {"lat", "north"}, {"lng", ""}, {"country", "US"}});
    // The stream is a temporary, flushed and closed at the end of the statement, so the file is
    // whole before anything reads it.
    std::ofstream(folder / "cities.json") << cities.dump();
    if (withRegions)
        std::ofstream(folder / "admin1.json")
            << R"([{"code":"US.IL","name":"Illinois"},{"code":"US.MO","name":"Missouri"},{"code":"FJ.03","name":"Northern"}])";
}

struct Answer {
    std::shared_ptr<CLPlacemark> placemark;
    std::shared_ptr<NSError> error;
};

// Asks for the name of a point and returns what the callback received. Both members stay null if
// the callback never ran, which is why callers assert on the placemark before looking into it.
Answer reverse(double latitude, double longitude) {
    Answer answer;
    CLGeocoder().reverseGeocodeLocation(std::make_shared<CLLocation>(latitude, longitude), [&](auto placemarks, auto error) {
        answer.placemark = placemarks.empty() ? nullptr : placemarks.front();
        answer.error = error;
    });
    // The callback writes into a local variable by reference, so the loop has to deliver it before
    // this function returns.
    RunLoop::main().runUntilIdle();
    return answer;
}

class PlaceNamesTest : public DrivloTest {
protected:
    fs::path folder() const { return home() / "places"; }
};

}  // namespace

TEST_F(PlaceNamesTest, APlaceIsNamedByItsNearestTownWithRegionAndCountry) {
    writeData(folder(), {std::begin(kTowns), std::end(kTowns)});
    CLGeocoder::setBackend(std::make_shared<OfflineGeocoder>(folder().string()));
    struct Case {
        double lat, lng;
        const char* name;
        const char* locality;
        const char* region;
        const char* code;
        const char* country;
    };
    // The date line case has numbers that tell: from longitude -179.9, Lambasa at 179.38333 is
    // 0.72 degrees away around the globe but 359.28 by plain subtraction, while Apia is 8.13
    // degrees away. Without wrapping, Apia would win.
    const Case cases[] = {
        {39.7817, -89.6501, "Springfield", "Springfield, Illinois", "Illinois", "US", "United States"},
        {39.70, -89.70, "Chatham", "Chatham, Illinois", "Illinois", "US", "United States"},
        {38.70, -90.10, "Saint Louis", "Saint Louis, Missouri", "Missouri", "US", "United States"},
        // Across the date line the nearest town lies on the other side.
        {-14.5, -179.9, "Lambasa", "Lambasa, Northern", "Northern", "FJ", "Fiji"},
        // A region missing from the region names keeps its code.
        {-13.9, -171.5, "Apia", "Apia, 11", "11", "WS", "Samoa"},
    };
    for (const auto& c : cases) {
        Answer answer = reverse(c.lat, c.lng);
        ASSERT_EQ(answer.error, nullptr) << c.name;
        ASSERT_NE(answer.placemark, nullptr) << c.name;
        EXPECT_EQ(answer.placemark->name, c.name);
        EXPECT_EQ(answer.placemark->locality, c.locality);
        EXPECT_EQ(answer.placemark->administrativeArea, c.region);
        EXPECT_EQ(answer.placemark->ISOcountryCode, c.code);
        EXPECT_EQ(answer.placemark->country, c.country);
        // The town lends only its name: the placemark's position is the point asked about, not the
        // town's.
        EXPECT_DOUBLE_EQ(answer.placemark->location->coordinate().latitude, c.lat) << "the place keeps its own position";
    }
}

TEST_F(PlaceNamesTest, WithoutUsableDataPlacesKeepTheirCoordinatesAndTheLogSaysWhyOnce) {
    fs::create_directories(folder() / "broken");
    std::ofstream(folder() / "broken" / "cities.json") << "[{\"name\": ";
    fs::create_directories(folder() / "empty");
    std::ofstream(folder() / "empty" / "cities.json") << "[]";
    // Three ways to have no towns: a folder never created, JSON cut off in the middle of a value,
    // and a well-formed list with nothing in it. Each gets a new backend, so each must log for
    // itself.
    for (const fs::path& data : {folder() / "missing", folder() / "broken", folder() / "empty"}) {
        CLGeocoder::setBackend(std::make_shared<OfflineGeocoder>(data.string()));
        SystemLog::startCapture();
        // Asked twice, since a single question could not show that the second one logs nothing
        // more.
        for (int i = 0; i < 2; ++i) {
            Answer answer = reverse(39.7817, -89.6501);
            ASSERT_NE(answer.placemark, nullptr) << data;
            // The fallback name is the coordinates with six decimals: 39.7817 reads "39.781700".
            EXPECT_EQ(answer.placemark->name, "39.781700, -89.650100") << data;
            EXPECT_EQ(answer.placemark->locality, "39.781700, -89.650100") << data;
        }
        SystemLog::stopCapture();
        auto lines = SystemLog::captured();
        ASSERT_EQ(lines.size(), 1u) << data;
        EXPECT_NE(lines[0].find("coordinates"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find((data / "cities.json").string()), std::string::npos) << lines[0];
    }
}

TEST_F(PlaceNamesTest, TheIndexFindsTheSameTownAsASearchOfEveryTown) {
    // A fixed seed, so a failure comes back with the same towns and probes on the next run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> latitude(-89.9, 89.9), longitude(-180, 180);
    std::vector<std::string> names;
    std::vector<TownRow> towns;
    // All names are made before any c_str() is taken. A growing vector moves its strings, and the
    // characters of short ones lie inside the string object, so earlier pointers would dangle.
    for (int i = 0; i < 3000; ++i) names.push_back("T" + std::to_string(i));
    for (int i = 0; i < 3000; ++i) towns.push_back({names[i].c_str(), latitude(random), longitude(random), "US", "IL"});
    writeData(folder(), towns);
    std::string error;
    auto index = PlaceIndex::load(folder().string(), &error);
    ASSERT_NE(index, nullptr) << error;
    EXPECT_EQ(index->size(), towns.size()) << "the town without coordinates is left out";
    for (int probe = 0; probe < 500; ++probe) {
        double lat = latitude(random), lng = longitude(random);
        auto found = index->nearest(lat, lng);
        ASSERT_TRUE(found);
        double best = INFINITY;
        // The reference answer: every town measured, the smallest distance kept. Starting from
        // infinity lets the first town replace it.
        for (const auto& t : towns) best = std::min(best, GreatCircle::distance({lat, lng}, {t.lat, t.lng}));
        // Points are kept as floats: a tie within a metre or two may go either way.
        EXPECT_NEAR(GreatCircle::distance({lat, lng}, {found->latitude, found->longitude}), best, 2.0)
            << lat << ", " << lng << " found " << found->name;
    }
    // A latitude past the pole or one that is not a number has no nearest town, and the answer is
    // empty.
    EXPECT_FALSE(index->nearest(91, 0));
    EXPECT_FALSE(index->nearest(NAN, 0));
}

// The towns are read off the run loop: whoever asks meanwhile finds none and
// hears once, on the run loop, when the reading has ended; a folder is read
// once, and one that cannot be read ends with no towns.
TEST_F(PlaceNamesTest, TheLoaderReadsEachFolderOnceOffTheRunLoopAndTellsThoseWhoAsked) {
    writeData(folder(), {std::begin(kTowns), std::end(kTowns)});
    // The gate for the readings: each one blocks on it, so none can end before the test sets the
    // value. It is a shared future because two readings wait on it.
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    // Atomic because the readings count on their own thread. The plain int told below is enough
    // for callbacks that run on the main run loop.
    std::atomic<int> reads{0};
    PlaceNamesLoader loader([&reads, opened](const std::string& data, const PlaceIndex::Stopped&) {
        ++reads;
        opened.wait();
        std::string error;
        return PlaceIndex::shared(data, &error);
    });
    int told = 0;
    // Two folders asked about twice each make four callbacks but only two readings: the second
    // question joins the reading the first one began.
    for (const auto& data : {folder().string(), (folder() / "missing").string()}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(loader.towns(data, [&told] { ++told; }), nullptr);
        EXPECT_TRUE(loader.isLoading(data, [&told] { ++told; }));
    }
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(told, 0) << "nobody is told before the reading ended";
    open.set_value();
    // Waits for the readings without running the main run loop, which separates "the reading has
    // ended" from "the callers were told".
    loader.waitUntilIdle();
    EXPECT_EQ(told, 0) << "those who asked are told on the run loop";
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(told, 4);
    EXPECT_EQ(reads, 2);

    auto towns = loader.towns(folder().string(), [&told] { ++told; });
    ASSERT_NE(towns, nullptr);
    EXPECT_EQ(towns->townsNamed("spr", std::nullopt, 5).at(0).name, "Springfield");
    EXPECT_FALSE(loader.isLoading(folder().string()));
    // Null here with isLoading false means the folder ended without towns. While a reading runs,
    // towns is null too, but isLoading is true.
    EXPECT_EQ(loader.towns((folder() / "missing").string()), nullptr);
    EXPECT_FALSE(loader.isLoading((folder() / "missing").string()));
    EXPECT_EQ(loader.towns(""), nullptr) << "no folder, no towns";
    EXPECT_FALSE(loader.isLoading(""));
    // Gives a stray reading or callback the chance to happen before the counts are compared again.
    loader.waitUntilIdle();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(told, 4) << "asking after the end calls nobody back";
    EXPECT_EQ(reads, 2) << "each folder is read once";
}

// Quitting while the towns are read: closing the main run loop gives the
// reading up and waits for its thread; nobody is called back, and the loader
// reads nothing more.
TEST_F(PlaceNamesTest, ClosingTheRunLoopGivesUpTheReadingAndTellsNobody) {
    // Declared before the loader and so destroyed after it: the reading's function refers to both
    // flags from another thread.
    std::atomic<int> reads{0};
    std::atomic<bool> gaveUp{false};
    PlaceNamesLoader loader([&](const std::string&, const PlaceIndex::Stopped& stopped) {
        ++reads;
        while (!stopped()) std::this_thread::yield();  // a list that takes as long as it is let
        gaveUp = true;
        return std::shared_ptr<const PlaceIndex>();
    });
    int told = 0;
    EXPECT_EQ(loader.towns(folder().string(), [&told] { ++told; }), nullptr);

    // The reading ends only when told to stop, so this call returns only if closing passes that
    // on.
    RunLoop::main().close();

    EXPECT_TRUE(gaveUp) << "the close returned before the reading's thread ended";
    EXPECT_EQ(RunLoop::main().nextDueDate(), std::nullopt) << "the reading's end was posted into the closed run loop";
    RunLoop::resetMain();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(told, 0);
    // Another folder than before, so the answer cannot come from what the loader remembers of the
    // first.
    EXPECT_FALSE(loader.isLoading((folder() / "other").string()));
    EXPECT_EQ(reads, 1) << "a stopped loader reads nothing more";
}

// The application's own reading gives up part-way, in the list and in the
// sorting by name, so quitting does not wait for the whole world's towns.
TEST_F(PlaceNamesTest, TheReadingAndTheSortingByNameGiveUpWhenAsked) {
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back("Town " + std::to_string(i));
    std::vector<TownRow> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back({names[i].c_str(), 45 + i * 0.001, 13.9, "HR", "18"});
    writeData(folder(), rows);

    std::string error;
    int asks = 0;
    // Says stop at the second question only. A reading that ignored it would ask a third time,
    // hear no, and show up in the count.
    EXPECT_EQ(PlaceIndex::load(folder().string(), &error, [&asks] { return ++asks == 2; }), nullptr);
    EXPECT_NE(error.find("stopped"), std::string::npos) << error;
    EXPECT_EQ(asks, 2) << "the reading went on after it was asked to stop";

    auto index = PlaceIndex::load(folder().string(), &error, [] { return false; });
    ASSERT_NE(index, nullptr) << error;
    EXPECT_EQ(index->size(), 1000u);
    EXPECT_FALSE(index->prepareNameSearch([] { return true; }));
    // "town 99" begins Town 99 and Town 990 to Town 999, eleven names; the limit of 20 cuts none
    // of them off.
    EXPECT_EQ(index->townsNamed("town 99", std::nullopt, 20).size(), 11u) << "a sorting given up is done again";
}

// A place typed as the application shows it (a town, "town, region" as a
// stored place's address reads) geocodes to the town the place search offers
// first for the same text; other text finds no result.
TEST_F(PlaceNamesTest, ATypedTownGeocodesToTheFirstTownThePlaceSearchFinds) {
    std::vector<TownRow> towns{std::begin(kTowns), std::end(kTowns)};
    // A second Springfield, so the region in the typed text decides which of the two is meant.
    towns.push_back({"Springfield", 37.21533, -93.29824, "US", "MO"});
    writeData(folder(), towns);
    CLGeocoder::setBackend(std::make_shared<OfflineGeocoder>(folder().string()));
    struct Case {
        const char* typed;
        const char* locality;  // "" when nothing is found
        double lat, lng;
    };
    // Case and stray spaces do not matter, and "Miss" is enough for Missouri. A known town with
    // the wrong region finds nothing. Typed coordinates keep their own point and take only the
    // name of the nearest town, here Chatham.
    const Case cases[] = {
        {"Springfield, Illinois", "Springfield, Illinois", 39.80172, -89.64371},
        {"springfield, MISSOURI", "Springfield, Missouri", 37.21533, -93.29824},
        {"Springfield, Illinois, United States", "Springfield, Illinois", 39.80172, -89.64371},
        {"  Saint Louis ,  Miss", "Saint Louis, Missouri", 38.62727, -90.19789},
        {"Chatham", "Chatham, Illinois", 39.67616, -89.70454},
        {"Springfield, Texas", "", 0, 0},
        {"Nowhere", "", 0, 0},
        {"39.5, -89.5", "Chatham, Illinois", 39.5, -89.5},
    };
    const auto index = PlaceIndex::shared(folder().string(), nullptr);
    ASSERT_NE(index, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Answer answer;
        CLGeocoder().geocodeAddressString(c.typed, [&](auto placemarks, auto error) {
            answer.placemark = placemarks.empty() ? nullptr : placemarks.front();
            answer.error = error;
        });
        RunLoop::main().runUntilIdle();
        if (!*c.locality) {
            ASSERT_NE(answer.error, nullptr);
            EXPECT_EQ(answer.error->code(), kCLErrorGeocodeFoundNoResult);
            EXPECT_TRUE(index->townsNamedBy(c.typed, std::nullopt, 1).empty()) << "the search finds none either";
            continue;
        }
        ASSERT_EQ(answer.error, nullptr);
        ASSERT_NE(answer.placemark, nullptr);
        EXPECT_EQ(answer.placemark->locality, c.locality);
        // A float near 93 degrees is off by up to 0.000004, so 1e-5, about a metre, leaves room
        // for the rounding.
        EXPECT_NEAR(answer.placemark->location->coordinate().latitude, c.lat, 1e-5);
        EXPECT_NEAR(answer.placemark->location->coordinate().longitude, c.lng, 1e-5);
    }
}
