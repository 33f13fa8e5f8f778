/*
 * Checks two ways of measuring a road distance between the same two points. MapController is
 * tested against a fake directions provider, so its answer is scripted and arrives as the main run
 * loop is advanced by hand. GDistanceStats is tested over HTTP against the fixture's loopback
 * server, where settle() has to run before the answers are compared. Callbacks append to a local
 * list or raise a counter, so a test sees how often they ran as well as what they got.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/maps/FakeDirectionsProvider.h"
#include "platform/maps/MKDirections.h"
#include "tests/trips/services/MapsWebFixture.h"
#include "trips/services/GDistanceStats.h"
#include "trips/services/MapController.h"

namespace {

class RoadDistanceTest : public MapsWebFixture {
protected:
    std::shared_ptr<CLLocation> origin_ = std::make_shared<CLLocation>(40.7128, -74.006);
    std::shared_ptr<CLLocation> destination_ = std::make_shared<CLLocation>(40.758, -73.9855);
};

TEST_F(RoadDistanceTest, AManualTripGetsTheFirstRouteByCarOrTheErrorCode) {
    // The first two fields script the fake; the last three are what the callback must receive.
    struct Case {
        std::optional<double> distance;
        long errorCode;
        bool success;
        long code;
        double meters;
    };
    // The second case scripts a distance and an error together: the error wins and the distance is
    // reported as 0. The third scripts neither, which must come out as MKErrorDirectionsNotFound
    // and not as a success of 0 metres.
    for (const Case& c : {Case{8046.7, 0, true, 0, 8046.7}, Case{9.0, MKErrorPlacemarkNotFound, false, 4, 0},
                          Case{std::nullopt, 0, false, MKErrorDirectionsNotFound, 0}}) {
        SCOPED_TRACE(c.code);
        auto fake = std::make_shared<FakeDirectionsProvider>();
        fake->distance = c.distance;
        fake->errorCode = c.errorCode;
        MKDirections::setProvider(fake);
        std::vector<std::tuple<bool, long, double>> answers;
        MapController().getDistanceFromOrigin(origin_, destination_, [&answers](bool ok, long code, double meters) {
            answers.emplace_back(ok, code, meters);
        });
        // Going one second past the timeout gives a late timeout the chance to answer too, so the
        // size check below also proves that a request is answered once.
        RunLoop::main().advance(MKDirections::kRequestTimeout + 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], std::make_tuple(c.success, c.code, c.meters));
        ASSERT_EQ(fake->requests().size(), 1u);
        const auto& request = fake->requests()[0];
        EXPECT_EQ(request.transportType, MKDirectionsTransportTypeAutomobile);
        EXPECT_EQ(request.source->placemark->coordinate.latitude, 40.7128);
        EXPECT_EQ(request.destination->placemark->coordinate.longitude, -73.9855);
    }
}

TEST_F(RoadDistanceTest, TheDistanceMatrixClientReadsNumberAndUnit) {
    const char* path = "/maps/api/distancematrix/json";
    auto reply = [](const std::string& text) {
        return R"({"rows":[{"elements":[{"distance":{"text":")" + text + R"(","value":1}}]}]})";
    };
    struct Case {
        std::string body;
        std::vector<std::string> answers;
    };
    // Kilometres are handed on as metres, so 12.3 becomes 12300, while miles keep their number.
    // The text must be a number, a space and a unit; otherwise, as with a malformed body, the
    // completion is not called at all. The reply's "value" of 1 never shows up in an answer.
    for (const Case& c : {
             Case{reply("12.3 km"), {"km 12300"}},
             Case{reply("5 mi"), {"mi 5"}},
             Case{reply("12.3km"), {}},
             Case{reply("about 3 km"), {}},
             Case{R"({"rows":[{"elements":[]}]})", {}},
             Case{R"({"rows":"none"})", {}},
             Case{"not json", {}},
         }) {
        SCOPED_TRACE(c.body);
        server_.reply(path, 200, c.body);
        std::vector<std::string> answers;
        GDistanceStats().calculateDistance(origin_, destination_, [&answers](std::string unit, double value) {
            // Adding 0.5 before the cut to int rounds to the nearest whole, so a product such as
            // 12299.999 still reads 12300.
            answers.push_back(unit + " " + std::to_string(int(value + 0.5)));
        });
        settle();
        EXPECT_EQ(answers, c.answers);
    }
    auto requests = server_.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].rawQuery,
              "units=metric&origins=40.712800,-74.006000&destinations=40.758000,-73.985500&mode=driving");
}

TEST_F(RoadDistanceTest, TheDistanceMatrixClientAsksOnlyBetweenLocatedPoints) {
    server_.reply("/maps/api/distancematrix/json", 200,
                  R"({"rows":[{"elements":[{"distance":{"text":"1.0 km"}}]}]})");
    GDistanceStats stats;
    stats.setFirstLocation(origin_);
    stats.setLatestLocation(destination_);
    stats.setLastLocation(std::make_shared<CLLocation>(0, 0));  // no position
    EXPECT_EQ(stats.prevLoc_, origin_);
    EXPECT_EQ(stats.currLoc_, destination_);
    int done = 0;
    stats.calculateInitialDistance([&done] { ++done; });
    stats.calculateContiguousDistance([&done] { ++done; });
    stats.calculateLastDistance([&done] { ++done; });
    settle();
    // Three calculations are started but one has an end at (0, 0): it sends no request and does
    // not call its completion, hence two of each.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(server_.requests().size(), 2u);
}

}  // namespace
