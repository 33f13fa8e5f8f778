/*
 * Checks how MapController turns replies of a directions service into a route or a length. Each
 * test scripts the loopback server, starts a request through fetchRoute() or fetchDistance(), and
 * looks at the list of completions these return. Failure has a fixed form, a null path or a length
 * of 0, and must still be reported exactly once. The last test takes the directions settings away
 * and expects the same results from another routing service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/maps/RoadRouting.h"
#include "trips/services/MapController.h"
#include "tests/trips/services/MapsWebFixture.h"

namespace {

// The text says 7.7 km and the value 7712, so a length of 7712 shows that the value was read and
// not the text.
const char* kGoodReply = R"({"status":"OK","routes":[{"overview_polyline":{"points":"_p~iF~ps|U_ulLnnqC_mqNvxq`@"},
    "legs":[{"distance":{"text":"7.7 km","value":7712}}]}]})";

class RouteRequestTest : public MapsWebFixture {
protected:
    std::shared_ptr<CLLocation> origin_ = std::make_shared<CLLocation>(40.7128, -74.006);
    std::shared_ptr<CLLocation> destination_ = std::make_shared<CLLocation>(40.758, -73.9855);

    // Each completion of one route request, after the reply has been handled.
    std::vector<std::shared_ptr<GMSPath>> fetchRoute() {
        std::vector<std::shared_ptr<GMSPath>> paths;
        MapController().fetchPolylineWithOrigin(origin_, destination_,
                                                [&paths](std::shared_ptr<GMSPath> path) { paths.push_back(path); });
        // The completion must not run before the call returns, so callers can finish their own
        // set-up first.
        EXPECT_TRUE(paths.empty()) << "completed inside the call";
        // The completion writes to the local list by reference, so it has to run here, before the
        // function returns.
        settle();
        return paths;
    }
    // Each completion of one request for the route's length.
    std::vector<double> fetchDistance() {
        std::vector<double> distances;
        MapController().getGoogleDistanceFromOrigin(origin_, destination_,
                                                    [&distances](double meters) { distances.push_back(meters); });
        settle();
        return distances;
    }
};

TEST_F(RouteRequestTest, AGoodReplyGivesTheDecodedRoute) {
    server_.reply(kDirectionsPath, 200, kGoodReply);
    auto paths = fetchRoute();
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_NE(paths[0], nullptr);
    // Three points and the position of the last one show that the line was decoded to its end; the
    // tolerance allows for floating-point rounding.
    ASSERT_EQ(paths[0]->count(), 3u);
    EXPECT_NEAR(paths[0]->coordinateAtIndex(2).latitude, 43.252, 1e-9);
    EXPECT_NEAR(paths[0]->coordinateAtIndex(2).longitude, -126.453, 1e-9);

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kDirectionsPath);
    // The key is the one SetUp() put in the environment, and coordinates are written with six
    // decimals, latitude first.
    EXPECT_EQ(requests[0].rawQuery,
              "&origin=40.712800,-74.006000&destination=40.758000,-73.985500&mode=driving&key=test-key");
}

TEST_F(RouteRequestTest, AnyReplyThatIsNotAGoodRouteGivesNoRouteExactlyOnce) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The bodies fail one step later each time, roughly: status, JSON syntax, top level, routes,
    // overview, points and finally the encoded line. The first case carries a good route, so the
    // status alone must be enough to refuse it. The line cut short lacks just the last character
    // of the good one, which shows that a damaged route is dropped whole and not shortened to the
    // points that can still be read.
    const std::vector<Case> cases = {
        {"HTTP error with a route in it", 500, kGoodReply},
        {"not found", 404, "not found"},
        {"malformed JSON", 200, R"({"routes":[{"overview_polyline":{"points":"_p~iF~ps|U")"},
        {"not JSON at all", 200, "<html>Service unavailable</html>"},
        {"empty body", 200, ""},
        {"top level is an array", 200, "[]"},
        {"no routes", 200, R"({"status":"ZERO_RESULTS"})"},
        {"routes empty", 200, R"({"routes":[]})"},
        {"routes an object", 200, R"({"routes":{"overview_polyline":{"points":"??"}}})"},
        {"route a number", 200, R"({"routes":[1]})"},
        {"overview a string", 200, R"({"routes":[{"overview_polyline":"_p~iF~ps|U"}]})"},
        {"points a number", 200, R"({"routes":[{"overview_polyline":{"points":42}}]})"},
        {"points null", 200, R"({"routes":[{"overview_polyline":{"points":null}}]})"},
        {"polyline cut short", 200, R"({"routes":[{"overview_polyline":{"points":"_p~iF~ps|U_ulLnnqC_mqNvxq`"}}]})"},
        {"polyline out of range", 200, R"({"routes":[{"overview_polyline":{"points":"_mljP?"}}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.reply(kDirectionsPath, c.status, c.body);
        auto paths = fetchRoute();
        // One completion with a null path is required: none would leave the caller waiting, and
        // two would make it handle the failure twice.
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0], nullptr);
    }
}

TEST_F(RouteRequestTest, AServiceThatCannotBeReachedGivesNoRoute) {
    // With the server stopped there is no HTTP reply at all, so this covers the transport error
    // that the table of replies above cannot.
    server_.stop();
    auto paths = fetchRoute();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], nullptr);
}

TEST_F(RouteRequestTest, TheRoadDistanceIsTheFirstLegOrZero) {
    struct Case {
        int status;
        std::string body;
        double meters;
    };
    // The length has to be a non-negative number inside an array of legs. The string "7712", the
    // value -5 and legs given as an object all yield 0, so a caller cannot tell a failure from a
    // route of no length.
    for (const Case& c : {
             Case{200, kGoodReply, 7712},
             Case{500, kGoodReply, 0},
             Case{200, R"({"routes":[]})", 0},
             Case{200, R"({"routes":[{"legs":[{"distance":{"value":"7712"}}]}]})", 0},
             Case{200, R"({"routes":[{"legs":[{"distance":{"value":-5}}]}]})", 0},
             Case{200, R"({"routes":[{"legs":{"distance":{"value":7712}}}]})", 0},
             Case{200, "{", 0},
         }) {
        SCOPED_TRACE(c.body);
        server_.reply(kDirectionsPath, c.status, c.body);
        auto distances = fetchDistance();
        ASSERT_EQ(distances.size(), 1u);
        EXPECT_EQ(distances[0], c.meters);
    }
}

// Without a directions web service the route comes from the configured road
// routing, here a route service of the open routing engines.
TEST_F(RouteRequestTest, WithAnotherRoutingTheRouteAndItsLengthComeFromIt) {
    // SetUp() has set both variables, so they must go before the requests or the directions
    // service would still be used.
    unsetenv("DRIVLO_DIRECTIONS_URL");
    unsetenv("DRIVLO_MAPS_API_KEY");
    setenv("DRIVLO_ROUTING_URL", server_.baseURL().c_str(), 1);
    installRoadRouting();
    // This service takes longitude before latitude, the reverse of the directions query.
    const char* path = "/route/v1/driving/-74.006000,40.712800;-73.985500,40.758000";
    struct Case {
        std::string body;
        std::size_t points;  // 0: no route
        double meters;
    };
    for (const Case& c : {Case{R"({"code":"Ok","routes":[{"distance":8046.5,"geometry":"_p~iF~ps|U_ulLnnqC_mqNvxq`@"}]})",
                               3, 8046.5},
                          Case{R"({"code":"NoRoute"})", 0, 0}, Case{"<html>", 0, 0}}) {
        SCOPED_TRACE(c.body);
        server_.reply(path, 200, c.body);
        auto paths = fetchRoute();
        ASSERT_EQ(paths.size(), 1u);
        // A null path counts as 0 points here, so one number in the table covers both outcomes.
        EXPECT_EQ(paths[0] ? paths[0]->count() : 0u, c.points);
        auto distances = fetchDistance();
        ASSERT_EQ(distances.size(), 1u);
        EXPECT_EQ(distances[0], c.meters);
    }
    const auto requests = server_.requests();
    // The other routing has to replace the directions service, not run beside it: no request may
    // reach the directions path, even after a failed reply.
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const auto& r) { return r.path == kDirectionsPath; }));
    // The environment belongs to the process and outlives the test. SetUp() restores the two
    // directions variables for the next test but does not touch this one.
    unsetenv("DRIVLO_ROUTING_URL");
}

}  // namespace
