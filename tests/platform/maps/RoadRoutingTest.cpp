/*
 * Checks that a drive asked through MKDirections is answered exactly once, with a route or with
 * the error code that fits, whichever provider is installed. The web providers talk to a loopback
 * server with canned replies, while the others work on road databases built under the test's home
 * folder, and are skipped when RoadDatabase says it is not available. A test installs a provider,
 * lets the request run until the session, the provider and the main run loop are idle, and then
 * reads the collected answers. The installed provider, the environment variables and the log
 * capture are shared by the whole process, so the order of setting and resetting them matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/MapRoadData.h"
#include "platform/maps/RoadRouting.h"
#include "platform/maps/RoutinoDirectionsProvider.h"
#include "platform/maps/WebDirectionsProvider.h"
#include "platform/net/NSURLSession.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RoadDatabase.h"
#include "tests/support/RoutingTown.h"
#include "tests/support/TestEnvironment.h"

namespace {

// One call of the completion handler, kept as it came. Both pointers are stored so that a test can
// also check that an error arrives without a response.
struct Answer {
    std::shared_ptr<MKDirectionsResponse> response;
    std::shared_ptr<NSError> error;
    // Gives 0 when there is no error, so the tests compare with 0 for success and need no null
    // check before comparing with an expected code.
    long code() const { return error ? error->code() : 0; }
    // Reads the first route only. Without a response it gives -1, which no expected distance
    // equals, so a failed drive cannot pass for one of 0 m; a response with an empty route list
    // throws from at(0).
    double metres() const { return response ? response->routes.at(0)->distance : -1; }
};

// Base of the fixtures here. It turns the asynchronous directions call into a plain one through
// drive() and makes sure that no request is still under way when a test ends.
class RoadRoutingTest : public DrivloTest {
protected:
    // The order matters: a request still held by the server would keep the session from becoming
    // idle, so the server lets go first. The run loop then delivers the completions that are left,
    // while the fixture still exists, and the base class is torn down last.
    void TearDown() override {
        server_.release();
        NSURLSession::sharedSession()->waitUntilIdle();
        RunLoop::main().runUntilIdle();
        DrivloTest::TearDown();
    }

    // Asks the installed provider for the drive and returns its answers once
    // the provider has answered and the run loop has run.
    std::vector<Answer> drive(CLLocationCoordinate2D from, CLLocationCoordinate2D to) {
        auto request = std::make_shared<MKDirectionsRequest>();
        request->source = MKMapItem::mapItemWithPlacemark(MKPlacemark::placemarkWithCoordinate(from));
        request->destination = MKMapItem::mapItemWithPlacemark(MKPlacemark::placemarkWithCoordinate(to));
        request->transportType = MKDirectionsTransportTypeAutomobile;
        // Shared with the handler, so an answer that comes after this function has returned still
        // has a vector to go into. A vector rather than a single answer lets the tests notice a
        // handler called twice or not at all.
        auto answers = std::make_shared<std::vector<Answer>>();
        MKDirections(request).calculateDirectionsWithCompletionHandler(
            [answers](auto response, auto error) { answers->push_back({response, error}); });
        // Waits for network work first, then for whichever provider works in the background, and
        // runs the main loop last so that answers handed to it are delivered before the vector is
        // read. The casts give null for other provider types, which then need no wait of their
        // own.
        NSURLSession::sharedSession()->waitUntilIdle();
        if (auto routino = std::dynamic_pointer_cast<RoutinoDirectionsProvider>(MKDirections::provider()))
            routino->waitUntilIdle();
        if (auto fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider()))
            fromMap->waitUntilIdle();
        RunLoop::main().runUntilIdle();
        // Returns a copy, so answers that arrive later do not show up in the result. Callers must
        // check the size before indexing, as nothing here guarantees an answer.
        return *answers;
    }

    // Each test gets its own server, because the test framework builds a new fixture object for
    // every test.
    LoopbackServer server_;
};

constexpr CLLocationCoordinate2D kFrom{40.7128, -74.006}, kTo{40.758, -73.9855};
// A valid reply of the Directions dialect. The distance is expected from "value", 7712, and not
// from the rounded "7.7 km" text beside it; the encoded line holds two points.
constexpr const char* kDirections = R"({"status":"OK","routes":[{"overview_polyline":{"points":"_p~iF~ps|U_ulLnnqC"},
    "legs":[{"distance":{"text":"7.7 km","value":7712}}]}]})";
// A valid reply of the RouteService dialect, with the distance directly on the route and not in
// legs. Its line begins with the same two points as the one above and adds a third, so the point
// counts tell the two replies apart.
constexpr const char* kRouteService = R"({"code":"Ok","routes":[{"distance":8046.5,"duration":600,
    "geometry":"_p~iF~ps|U_ulLnnqC_mqNvxq`@"}],"waypoints":[]})";

TEST_F(RoadRoutingTest, BothWebDialectsAskForTheDriveAndGiveItsDistanceAndLine) {
    using Dialect = WebDirectionsProvider::Dialect;
    // The path and query are what the server must have received, the body is what it replies, and
    // the last two fields are what must come out of the parsed route.
    struct Case {
        Dialect dialect;
        std::string path, rawQuery, body;
        double metres;
        std::size_t points;
    };
    // The dialects differ in coordinate order: Directions sends latitude before longitude,
    // RouteService longitude before latitude, both with six decimals, so 40.758 becomes 40.758000.
    // The key "k ey" contains a space to show that it is escaped, as k%20ey, and the RouteService
    // query is expected to carry no key at all.
    for (const Case& c : {
             Case{Dialect::Directions, "/maps/api/directions/json",
                  "&origin=40.712800,-74.006000&destination=40.758000,-73.985500&mode=driving&key=k%20ey", kDirections,
                  7712, 2},
             Case{Dialect::RouteService, "/route/v1/driving/-74.006000,40.712800;-73.985500,40.758000",
                  "overview=full&geometries=polyline&alternatives=false&steps=false", kRouteService, 8046.5, 3},
         }) {
        SCOPED_TRACE(c.path);
        server_.reply(c.path, 200, c.body);
        MKDirections::setProvider(std::make_shared<WebDirectionsProvider>(c.dialect, server_.baseURL(), "k ey"));
        auto answers = drive(kFrom, kTo);
        // Fatal, because the lines below index the first answer. The same goes for the check of
        // the code, since the response is dereferenced after it.
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_EQ(answers[0].code(), 0) << answers[0].error->localizedDescription();
        EXPECT_DOUBLE_EQ(answers[0].metres(), c.metres);
        ASSERT_NE(answers[0].response->routes[0]->polyline, nullptr);
        EXPECT_EQ(answers[0].response->routes[0]->polyline->count(), c.points);
        // The server is shared by both cases and its request list may still hold the earlier one,
        // so only the last request is compared.
        const auto requests = server_.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().path, c.path);
        EXPECT_EQ(requests.back().rawQuery, c.rawQuery);
    }
}

// Whatever the service answers that is not a route is an error of the
// directions service, never a route of 0 m.
TEST_F(RoadRoutingTest, ErrorsAndRepliesThatAreNotRoutesKeepTheirCodes) {
    using Dialect = WebDirectionsProvider::Dialect;
    const std::string directions = "/maps/api/directions/json";
    const std::string routeService = "/route/v1/driving/-74.006000,40.712800;-73.985500,40.758000";
    // The status is the HTTP status of the reply and the code is the MKError expected from it; the
    // name only labels failures.
    struct Case {
        const char* name;
        Dialect dialect;
        int status;
        std::string body;
        long code;
    };
    // Neither the status nor the body decides alone. A 502 is a server failure even with a valid
    // route in its body, yet a 400 with NoSegment still has its body read and means that a place
    // was not found. Throttling is recognised both from a 429 with plain text and from a 200 with
    // OVER_QUERY_LIMIT. In "line cut short" the geometry lacks just its final "@", which must
    // spoil the whole route although its distance of 10 is valid.
    const std::vector<Case> cases = {
        {"server error", Dialect::RouteService, 500, "oops", MKErrorServerFailure},
        {"bad gateway with a route in it", Dialect::Directions, 502, kDirections, MKErrorServerFailure},
        {"too many requests", Dialect::RouteService, 429, "slow down", MKErrorLoadingThrottled},
        {"over the query limit", Dialect::Directions, 200, R"({"status":"OVER_QUERY_LIMIT"})", MKErrorLoadingThrottled},
        {"no route", Dialect::RouteService, 200, R"({"code":"NoRoute","message":"Impossible route"})",
         MKErrorDirectionsNotFound},
        {"zero results", Dialect::Directions, 200, R"({"status":"ZERO_RESULTS","routes":[]})", MKErrorDirectionsNotFound},
        {"no road near a place", Dialect::RouteService, 400, R"({"code":"NoSegment"})", MKErrorPlacemarkNotFound},
        {"refused key", Dialect::Directions, 200, R"({"status":"REQUEST_DENIED"})", MKErrorServerFailure},
        {"garbage", Dialect::RouteService, 200, "<html>It works!</html>", MKErrorDecodingFailed},
        {"empty body", Dialect::Directions, 200, "", MKErrorDecodingFailed},
        {"the other dialect's reply", Dialect::RouteService, 200, kDirections, MKErrorDecodingFailed},
        {"and the other way round", Dialect::Directions, 200, kRouteService, MKErrorDecodingFailed},
        {"distance a text", Dialect::RouteService, 200, R"({"code":"Ok","routes":[{"distance":"8046"}]})",
         MKErrorDecodingFailed},
        {"distance missing", Dialect::Directions, 200, R"({"status":"OK","routes":[{"legs":[{}]}]})",
         MKErrorDecodingFailed},
        {"distance below 0", Dialect::RouteService, 200, R"({"code":"Ok","routes":[{"distance":-3}]})",
         MKErrorDecodingFailed},
        {"line cut short", Dialect::RouteService, 200,
         R"({"code":"Ok","routes":[{"distance":10,"geometry":"_p~iF~ps|U_ulLnnqC_mqNvxq`"}]})", MKErrorDecodingFailed},
        {"routes not a list", Dialect::RouteService, 200, R"({"code":"Ok","routes":{"distance":10}})",
         MKErrorDecodingFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the reply on the dialect's path for every case. The paths carry the same
        // coordinates as kFrom and kTo, so a change to those constants has to be made here as
        // well.
        server_.reply(c.dialect == Dialect::Directions ? directions : routeService, c.status, c.body);
        MKDirections::setProvider(std::make_shared<WebDirectionsProvider>(c.dialect, server_.baseURL()));
        auto answers = drive(kFrom, kTo);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].response, nullptr);
        EXPECT_EQ(answers[0].code(), c.code);
    }
}

TEST_F(RoadRoutingTest, AServiceThatIsNotThereOrNeverAnswersIsAServerFailure) {
    const std::string path = "/route/v1/driving/-74.006000,40.712800;-73.985500,40.758000";
    MKDirections::setProvider(
        std::make_shared<WebDirectionsProvider>(WebDirectionsProvider::Dialect::RouteService, server_.baseURL()));
    // From here on the server keeps the request open without replying. For that reason the test
    // makes the request by hand: drive() waits for the session to become idle, which a held
    // request prevents.
    server_.hold(path);
    auto answers = std::make_shared<std::vector<Answer>>();
    auto request = std::make_shared<MKDirectionsRequest>();
    request->source = MKMapItem::mapItemWithPlacemark(MKPlacemark::placemarkWithCoordinate(kFrom));
    request->destination = MKMapItem::mapItemWithPlacemark(MKPlacemark::placemarkWithCoordinate(kTo));
    MKDirections(request).calculateDirectionsWithCompletionHandler(
        [answers](auto response, auto error) { answers->push_back({response, error}); });
    // Moves the run loop's clock to one unit before the timeout, where nothing may have been
    // answered, and then over it. The two steps pin the timeout to kRequestTimeout itself and not
    // merely to some time before it.
    RunLoop::main().advance(MKDirections::kRequestTimeout - 1);
    EXPECT_TRUE(answers->empty());
    RunLoop::main().advance(1);
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_EQ((*answers)[0].code(), MKErrorServerFailure);
    // The late reply changes nothing.
    server_.reply(path, 200, kRouteService);
    // Lets the held request finish after its timeout has already been answered. Waiting for the
    // session and then running the loop gives a second completion every chance to arrive, so a
    // count of still 1 means something.
    server_.release();
    NSURLSession::sharedSession()->waitUntilIdle();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(answers->size(), 1u);

    // With the server stopped nothing listens at the address, so the request fails by itself and
    // drive() can be used again. The provider installed above still points there.
    server_.stop();
    auto unreachable = drive(kFrom, kTo);
    ASSERT_EQ(unreachable.size(), 1u);
    EXPECT_EQ(unreachable[0].code(), MKErrorServerFailure);
}

// The configuration chooses the backend; without one the device says that no
// road routing is set up.
TEST_F(RoadRoutingTest, TheConfigurationChoosesTheBackend) {
    // Asks for a freshly configured provider on each call without installing it, so the choice can
    // be checked apart from installRoadRouting(). Anything that is neither null nor a
    // RoutinoDirectionsProvider counts as "web".
    auto kind = [] {
        auto provider = configuredDirectionsProvider();
        if (!provider) return std::string("none");
        if (std::dynamic_pointer_cast<RoutinoDirectionsProvider>(provider)) return std::string("routino");
        return std::string("web");
    };
    // Clears settings that may come from the shell running the tests, since they could choose a
    // backend before the test has configured one.
    unsetenv("DRIVLO_DIRECTIONS_URL");
    unsetenv("DRIVLO_MAPS_API_KEY");
    EXPECT_EQ(kind(), "none");
    installRoadRouting();
    auto none = drive(kFrom, kTo);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].code(), MKErrorRoutingNotSetUp);

    // The services file, as the cloud services are configured.
    const auto file = home() / "config" / "drivlo" / "cloud.json";
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read. The address is written with a trailing slash, while the reply below is
    // registered under a path with a single leading one, so joining the two must not double it.
    std::ofstream(file) << R"({"routing_url": ")" + server_.baseURL() + R"(/"})";
    chmod(file.c_str(), 0600);
    EXPECT_EQ(kind(), "web");
    server_.reply("/route/v1/driving/-74.006000,40.712800;-73.985500,40.758000", 200, kRouteService);
    installRoadRouting();
    auto web = drive(kFrom, kTo);
    ASSERT_EQ(web.size(), 1u);
    EXPECT_DOUBLE_EQ(web[0].metres(), 8046.5);

    // A road database wins: it needs no network.
    setenv("DRIVLO_ROUTING_DATA", (home() / "nowhere").c_str(), 1);
    // The folder named does not exist, yet the Routino provider is chosen: the variable alone
    // decides, ahead of the routing address that is still configured. That there is no database
    // shows only when a drive is asked for, and it then gives an error instead of falling back to
    // the web.
    EXPECT_EQ(kind(), "routino");
    installRoadRouting();
    auto missing = drive(kFrom, kTo);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].code(), MKErrorRoutingNotSetUp) << "a folder without a database is no routing";
    unsetenv("DRIVLO_ROUTING_DATA");
}

// Runs drives on the small street network of RoutingTown, whose street lengths can be added up to
// give the expected distances.
class RoutinoTest : public RoadRoutingTest {
protected:
    void SetUp() override {
        RoadRoutingTest::SetUp();
        // Skipping returns from SetUp, and the test framework then leaves out the test body but
        // still calls TearDown. A failed ASSERT below has the same effect, so no test runs without
        // its database.
        if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
        const auto problem = RoutingTown::prepare(home() / "roads");
        ASSERT_EQ(problem, "");
        MKDirections::setProvider(std::make_shared<RoutinoDirectionsProvider>((home() / "roads").string()));
    }
};

TEST_F(RoutinoTest, ACarKeepsToOneWayStreetsAndRoadsItMayTake) {
    using namespace RoutingTown;
    struct Case {
        const char* name;
        CLLocationCoordinate2D from, to;
        double metres;
    };
    // Each distance is the sum of the streets a car has to take. D to B goes through A. The way
    // back may not use the street from B to A, nor the walk between B and E, so it goes B, C, F,
    // E, D. From E the walk is again closed, which leaves E, D, A, B.
    const std::vector<Case> cases = {
        {"with the one-way street", D, B, metres(D, A) + metres(A, B)},
        {"round the one-way street and the walk", B, D, metres(B, C) + metres(C, F) + metres(F, E) + metres(E, D)},
        {"round the walk", E, B, metres(E, D) + metres(D, A) + metres(A, B)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answers = drive(c.from, c.to);
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_EQ(answers[0].code(), 0) << answers[0].error->localizedDescription();
        // The router keeps whole metres per street and its own earth model.
        EXPECT_NEAR(answers[0].metres(), c.metres, c.metres * 0.003);
        auto line = answers[0].response->routes[0]->polyline;
        ASSERT_NE(line, nullptr);
        ASSERT_GE(line->count(), 2u);
        // Compares one coordinate at each end, to within about a metre. This also checks that the
        // line runs from start to destination and not the other way round.
        EXPECT_NEAR(line->coordinates().front().latitude, c.from.latitude, 1e-5);
        EXPECT_NEAR(line->coordinates().back().longitude, c.to.longitude, 1e-5);
    }
}

TEST_F(RoutinoTest, PlacesNoRoadJoinsHaveNoRoute) {
    // Both places are nodes of the town, so the failure expected is that of finding a route
    // between them, not that of a missing database.
    auto answers = drive(RoutingTown::A, RoutingTown::G);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].response, nullptr);
    EXPECT_EQ(answers[0].code(), MKErrorDirectionsNotFound);
}

// A road database damaged on disk: cut short, its headers overwritten, a file
// replaced by a FIFO or a folder or linked from elsewhere, its records
// pointing nowhere. The router would crash on each, or block on the FIFO for
// good; the application instead says once that the database is damaged and
// goes on without road routing.
class DamagedRoadDatabaseTest : public RoadRoutingTest {
protected:
    void SetUp() override {
        RoadRoutingTest::SetUp();
        if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
    }

    // Builds a whole database in a folder of its own for the caller to damage. It uses EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value; a failure is
    // recorded and the folder is returned all the same.
    std::filesystem::path prepared(const std::string& name) {
        const auto folder = home() / name;
        EXPECT_EQ(RoadDatabase::prepare(RoadDatabase::testData("istria.osm"), folder), "");
        return folder;
    }

    // Changes four bytes in place, in the byte order of the machine. Opening for reading as well
    // as writing is what keeps the rest of the file: with std::ios::out alone it would be emptied,
    // and the case would test a truncated file instead of a damaged record.
    static void overwrite(const std::filesystem::path& file, std::uint64_t offset, std::uint32_t value) {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(offset));
        out.write(reinterpret_cast<const char*>(&value), sizeof value);
    }

    static void replaceWithFolder(const std::filesystem::path& file) {
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
    }

    static void replaceWithFifo(const std::filesystem::path& file) {
        std::filesystem::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }

    static constexpr CLLocationCoordinate2D kPula{44.86833, 13.84806}, kRovinj{45.08268, 13.63457};
};

TEST_F(DamagedRoadDatabaseTest, ADamagedDatabaseIsToldOnceAndLeavesNoRoadRouting) {
    namespace fs = std::filesystem;
    // The damage is done to a folder fresh from prepared(), and the text is what the log must then
    // say about it.
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> damage;
        std::string said;  // in the log line
    };
    // Each node's first segment, past the 16-byte header and the 26 offsets of the 5 x 5 bins.
    constexpr std::uint64_t kFirstNode = 16 + 26 * 4, kNodeBytes = 12, kNodes = 14;
    // The cases go from coarse to fine. First files are shortened, then counts in the headers are
    // raised beyond what the file holds, for which a turn count of 3 is already enough, then files
    // are swapped for other kinds, and finally single records are damaged while sizes and headers
    // stay right. The bin case writes at 16 + 4 * 4 = 32, the fifth of the 26 offsets.
    const std::vector<Case> cases = {
        {"nodes cut to nothing", [](const fs::path& f) { fs::resize_file(f / "nodes.mem", 0); },
         "nodes.mem is cut short"},
        {"segments cut mid-file",
         [](const fs::path& f) { fs::resize_file(f / "segments.mem", fs::file_size(f / "segments.mem") / 2); },
         "segments.mem is cut short"},
        {"ways cut in their names",
         [](const fs::path& f) { fs::resize_file(f / "ways.mem", fs::file_size(f / "ways.mem") - 3); },
         "ways.mem is cut short"},
        {"a node count of garbage", [](const fs::path& f) { overwrite(f / "nodes.mem", 0, 0x7fffff00); },
         "nodes.mem is cut short"},
        {"bin counts of garbage", [](const fs::path& f) { overwrite(f / "nodes.mem", 8, 0xffffffff); },
         "nodes.mem has a damaged header"},
        {"a way count of garbage", [](const fs::path& f) { overwrite(f / "ways.mem", 0, 0xffffff00); },
         "ways.mem is cut short"},
        {"a turn count of garbage", [](const fs::path& f) { overwrite(f / "relations.mem", 0, 3); },
         "relations.mem is cut short"},
        {"bins of garbage", [](const fs::path& f) { overwrite(f / "nodes.mem", 16 + 4 * 4, 0xfff0); },
         "nodes.mem has damaged bins"},
        {"relations a FIFO", [](const fs::path& f) { replaceWithFifo(f / "relations.mem"); },
         "relations.mem is a FIFO"},
        {"segments a folder", [](const fs::path& f) { replaceWithFolder(f / "segments.mem"); },
         "segments.mem is a folder"},
        {"ways a link out of the folder",
         [this](const fs::path& f) {
             // The contents stay whole, copied before the original is removed, so the only thing
             // wrong is that the link leads outside the database folder.
             fs::copy_file(f / "ways.mem", home() / "ways.mem");
             fs::remove(f / "ways.mem");
             fs::create_symlink(home() / "ways.mem", f / "ways.mem");
         },
         "ways.mem is a link out of the folder"},
        {"profiles a FIFO", [](const fs::path& f) { replaceWithFifo(f / "profiles.xml"); },
         "profiles.xml is a FIFO"},
        // Records the headers cannot vouch for, on which the router crashes.
        {"nodes of segments far past the last",
         [&](const fs::path& f) {
             // Writes at 120, 132 and so on up to 120 + 13 * 12 = 276, the start of each of the 14
             // node records. The file keeps its size and header, so only a check of the records
             // themselves can notice.
             for (std::uint64_t node = 0; node < kNodes; ++node)
                 overwrite(f / "nodes.mem", kFirstNode + node * kNodeBytes, 0x40000000);
         },
         "nodes.mem has nodes of segments that are not there"},
        {"a segment of a node far past the last", [](const fs::path& f) { overwrite(f / "segments.mem", 12 + 4, 0x40000000); },
         "segments.mem has segments of nodes or ways that are not there"},
        {"a way named past its names", [](const fs::path& f) { overwrite(f / "ways.mem", 12, 0x40000000); },
         "ways.mem has names that are not there"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, roads-1, roads-2 and so on, keeps the damage of one case out
        // of the next.
        const auto folder = prepared("roads-" + std::to_string(++number));
        c.damage(folder);
        // Capture starts before the provider is made, so the message is caught whether it is
        // logged on construction or on the first drive.
        SystemLog::startCapture();
        MKDirections::setProvider(std::make_shared<RoutinoDirectionsProvider>(folder.string()));
        // Asks twice of the same provider: both drives must get the error, but the log line may
        // appear only once.
        for (int ask = 0; ask < 2; ++ask) {
            auto answers = drive(kPula, kRovinj);
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].response, nullptr);
            EXPECT_EQ(answers[0].code(), MKErrorRoutingNotSetUp);
        }
        // Uninstalls the provider before capture ends, so that the next case starts without it and
        // anything logged on letting it go is still counted.
        MKDirections::setProvider(nullptr);
        SystemLog::stopCapture();
        const auto lines = SystemLog::captured();
        const auto told = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("Road routing is not set up: ");
        });
        // Counts by the fixed beginning of the message, while the check after it looks for the
        // reason in any captured line. On failure both print the whole log.
        EXPECT_EQ(told, 1) << ::testing::PrintToString(lines);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(c.said) != std::string::npos; }))
            << ::testing::PrintToString(lines);
    }
}

// A database kept whole, through links within its folder, still routes; its
// profiles may be a link to the installed ones.
TEST_F(DamagedRoadDatabaseTest, AWholeDatabaseRoutesAlsoThroughLinksWithinItsFolder) {
    namespace fs = std::filesystem;
    const auto folder = prepared("roads");
    fs::create_directory(folder / "kept");
    // The counterpart of the link that leads out of the folder: here the target is below the
    // database folder and must be accepted. The file has to be moved first, because create_symlink
    // throws when the name is already taken.
    fs::rename(folder / "segments.mem", folder / "kept" / "segments.mem");
    fs::create_symlink(folder / "kept" / "segments.mem", folder / "segments.mem");
    // This is the one link that may lead outside. It also relies on prepared() leaving no
    // profiles.xml in the folder, as an existing one would make the call throw.
    fs::create_symlink("/usr/share/routino/profiles.xml", folder / "profiles.xml");
    MKDirections::setProvider(std::make_shared<RoutinoDirectionsProvider>(folder.string()));
    auto answers = drive(kPula, kRovinj);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].code(), 0) << answers[0].error->localizedDescription();
    // The expected length is measured from the three ways in the source extract, so it does not
    // depend on the database being tested. The tolerance of 0.3 % is 90 m on a road of 30 km.
    const double road = RoadDatabase::lengthOfWays(RoadDatabase::testData("istria.osm"), {101, 102, 103});
    EXPECT_NEAR(answers[0].metres(), road, road * 0.003);
    EXPECT_GE(answers[0].response->routes[0]->polyline->count(), 2u);
}

// Road distances from the map's extract alone: with the map data file named
// and no road database, the road database is made from the extract in the
// background, kept in the container's caches, and used by the next start
// until the extract changes.
class MapRoadDataTest : public RoadRoutingTest {
protected:
    void SetUp() override {
        RoadRoutingTest::SetUp();
        if (!RoadDatabase::available()) GTEST_SKIP() << RoadDatabase::kMissing;
    }
    // Runs also after a test that stopped at a failed ASSERT, and so undoes what such a test may
    // have left: the provider, the variable naming its extract and a running capture. The base
    // class comes last, as its own waiting needs the fixture intact.
    void TearDown() override {
        MKDirections::setProvider(nullptr);
        unsetenv("DRIVLO_MAP_DATA");
        SystemLog::stopCapture();
        RoadRoutingTest::TearDown();
    }
    std::filesystem::path caches() const { return home() / "Library" / "Caches" / "RoadData"; }
    // Installs the configured routing and waits for the road data to be made (or not).
    std::shared_ptr<MapRoadDataProvider> installed() {
        installRoadRouting();
        // Null when another kind of provider, or none, was installed; the wait is then skipped and
        // the caller has to check. Leaving Preparing can mean Ready or Failed, so the caller
        // checks the state too.
        auto fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider());
        if (fromMap) {
            EXPECT_TRUE(RoadDatabase::runUntil([&] { return fromMap->state() != MapRoadDataProvider::State::Preparing; }))
                << "the road data were not made within a minute";
        }
        return fromMap;
    }
    // What lies in the caches folder besides the extract's database.
    std::vector<std::string> leftovers(const std::filesystem::path& extract) const {
        std::vector<std::string> found;
        // With an error code a caches folder that does not exist gives an empty list instead of an
        // exception, which is right for a test where nothing was made. The paths are compared as
        // text, so the database folder has to lie directly in caches().
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(caches(), ec))
            if (entry.path() != MapRoadDataProvider::databaseFolderFor(extract, caches()))
                found.push_back(entry.path().filename().string());
        return found;
    }
    static constexpr CLLocationCoordinate2D kPula{44.86833, 13.84806}, kRovinj{45.08268, 13.63457};
};

TEST_F(MapRoadDataTest, RoadDistancesComeFromTheMapsExtractOnceItsRoadDataAreMadeAndUntilItChanges) {
    namespace fs = std::filesystem;
    const auto extract = home() / "istria.osm";
    fs::copy_file(RoadDatabase::testData("istria.osm"), extract);
    setenv("DRIVLO_MAP_DATA", extract.c_str(), 1);
    const double road = RoadDatabase::lengthOfWays(extract, {101, 102, 103});
    // Guards the comparisons below: if the ways were not found in the extract, the length and with
    // it the tolerance would be worthless as a yardstick.
    ASSERT_GT(road, 30000);

    // Installs directly and not through installed(), which would wait until the data are made and
    // so hide the Preparing state checked next.
    installRoadRouting();
    auto fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider());
    ASSERT_NE(fromMap, nullptr) << "routes come from the map's extract";
    EXPECT_EQ(fromMap->state(), MapRoadDataProvider::State::Preparing);
    // A drive asked for too early is refused at once rather than kept until the data are ready; it
    // is answered once, and the caller has to ask again.
    auto early = drive(kPula, kRovinj);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].code(), MKErrorRoutingNotSetUp) << "not yet made";
    ASSERT_TRUE(RoadDatabase::runUntil([&] { return fromMap->state() != MapRoadDataProvider::State::Preparing; }));
    ASSERT_EQ(fromMap->state(), MapRoadDataProvider::State::Ready) << fromMap->failure();
    auto answers = drive(kPula, kRovinj);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].code(), 0) << answers[0].error->localizedDescription();
    EXPECT_NEAR(answers[0].metres(), road, road * 0.003);
    const auto folder = MapRoadDataProvider::databaseFolderFor(extract, caches());
    ASSERT_TRUE(fs::is_regular_file(folder / "nodes.mem"));
    EXPECT_EQ(leftovers(extract), std::vector<std::string>{}) << "nothing half-made left beside it";
    // The file's time serves as proof of what was built: it must be unchanged after the next start
    // and different once the extract has changed.
    const auto made = fs::last_write_time(folder / "nodes.mem");

    // The next start routes at once from the road data kept.
    installRoadRouting();
    fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider());
    ASSERT_NE(fromMap, nullptr);
    // Checked without any waiting, so the kept data must be recognised during installation itself.
    EXPECT_EQ(fromMap->state(), MapRoadDataProvider::State::Ready);
    answers = drive(kPula, kRovinj);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NEAR(answers[0].metres(), road, road * 0.003);
    EXPECT_EQ(fs::last_write_time(folder / "nodes.mem"), made);

    // A changed extract (a newer download) has its road data made again.
    fs::last_write_time(extract, fs::last_write_time(extract) + std::chrono::hours(1));
    installRoadRouting();
    fromMap = std::dynamic_pointer_cast<MapRoadDataProvider>(MKDirections::provider());
    ASSERT_NE(fromMap, nullptr);
    // Only the modification time of the extract was moved, by an hour; its content is the same.
    // That alone must make the kept data count as outdated.
    EXPECT_EQ(fromMap->state(), MapRoadDataProvider::State::Preparing);
    ASSERT_TRUE(RoadDatabase::runUntil([&] { return fromMap->state() != MapRoadDataProvider::State::Preparing; }));
    EXPECT_EQ(fromMap->state(), MapRoadDataProvider::State::Ready) << fromMap->failure();
    // The folder path was worked out before the extract changed, so the new data must have taken
    // the place of the old ones under the same name, with nothing left beside them.
    EXPECT_NE(fs::last_write_time(folder / "nodes.mem"), made);
    EXPECT_EQ(leftovers(extract), std::vector<std::string>{});
}

// Road data that cannot be made from the extract say why, once in the log and
// through the provider's failure, and leave no road routing and nothing half-made.
TEST_F(MapRoadDataTest, RoadDataThatCannotBeMadeSayWhyAndLeaveNothingHalfMade) {
    namespace fs = std::filesystem;
    // The name is also the file name of the extract. The content is written as it stands, except
    // for two values: empty leaves the file out, and "copy" stands for the real test extract.
    struct Case {
        const char* name;
        std::string content;  // empty: not made
        bool withoutPlanetsplitter;
        const char* said;
    };
    // The cases fail at different stages: no extract, one that planetsplitter rejects as XML or as
    // PBF, and a good one with no planetsplitter to run. Two of the texts quote the program's own
    // messages and so depend on its wording.
    const Case cases[] = {
        {"missing.osm", "", false, "cannot be found"},
        {"damaged.osm", "<osm><garbage", false, "planetsplitter said: XML Parser: Error on line 1"},
        {"noise.osm.pbf", std::string(64, '\x7f'), false, "planetsplitter said: PBF Parser: Error"},
        {"istria.osm", "copy", true, "planetsplitter, of the routino package, cannot be run on this device"},
    };
    // Copied into a string before PATH is changed, because the pointer getenv returns need not
    // stay valid after setenv.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto extract = home() / c.name;
        if (c.content == "copy") fs::copy_file(RoadDatabase::testData("istria.osm"), extract, fs::copy_options::overwrite_existing);
        else if (!c.content.empty()) std::ofstream(extract, std::ios::binary) << c.content;
        setenv("DRIVLO_MAP_DATA", extract.c_str(), 1);
        // Points PATH to a folder that is never created, so the program cannot be found by its
        // name.
        if (c.withoutPlanetsplitter) setenv("PATH", (home() / "no-programs").c_str(), 1);
        SystemLog::startCapture();
        auto fromMap = installed();
        // May be restored only now: installed() has waited until the making ended, so the search
        // for the program is over. Without this the later tests would run without their programs.
        setenv("PATH", path.c_str(), 1);
        SystemLog::stopCapture();
        ASSERT_NE(fromMap, nullptr);
        EXPECT_EQ(fromMap->state(), MapRoadDataProvider::State::Failed);
        EXPECT_NE(fromMap->failure().find(c.said), std::string::npos) << fromMap->failure();
        auto answers = drive(kPula, kRovinj);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code(), MKErrorRoutingNotSetUp);
        const auto lines = SystemLog::captured();
        // Compares the whole line, built from the extract's path and the provider's own failure
        // text, so the log and the provider must give the same reason, and the log exactly once.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line == "Road data cannot be made from " + extract.string() + ": " +
                                                       fromMap->failure();
                                }),
                  1)
            << ::testing::PrintToString(lines);
        // Neither the final folder nor anything beside it may remain, as a later start could
        // otherwise take a partial database for a finished one.
        EXPECT_FALSE(fs::exists(MapRoadDataProvider::databaseFolderFor(extract, caches())));
        EXPECT_EQ(leftovers(extract), std::vector<std::string>{});
    }
}

}  // namespace
