/*
 * Checks address lookups against a small local HTTP server instead of the real geocoder. An
 * environment variable points the tracker at that server; geoCodeUsingAddress then sends its
 * request there, and the tests compare the coordinate it returns and the query the server
 * recorded. Bad replies and a refused connection have to end in the same (0, 0) answer, so the
 * caller has one failure value to handle.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "tests/support/LoopbackServer.h"
#include "tests/tracking/location/TrackingFixture.h"

namespace {

using WebGeocodingTest = TrackingFixture;

// Replies are registered under this path, and the request has to arrive at exactly this path below
// the base URL.
constexpr const char* kPath = "/maps/api/geocode/json";

// The address goes out whole as one query value, and the reply is read as
// JSON: its first result's "geometry" "location", wherever the reply puts
// other coordinates and however it is spaced. A reply with no such location,
// or one that is no place on Earth, answers (0, 0), never half an answer.
TEST_F(WebGeocodingTest, AsksTheGeocoderForTheAddressAndReadsTheFirstResultsLocation) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        CLLocationCoordinate2D expected;
    };
    // Shared by two cases: one puts a real location after it, the other has nothing else. Code
    // that took the first "lat" it met would answer 45.4 in both.
    const std::string viewport =
        R"("viewport" : {"northeast" : {"lat" : 45.4, "lng" : 14.5}, "southwest" : {"lat" : 45.2, "lng" : 14.3}})";
    // The second result (1.5, 2.5) of the first case must be ignored. The compact case puts "lng"
    // first and uses an exponent, so neither key order nor number style may matter. The limits
    // themselves count as valid: -90 and 180 pass, 91.5 and -180.5 do not. 1e400 overflows a
    // double, while 1e300 fits one but is no latitude. The 100000 nested brackets would exhaust
    // the stack of a recursive reader with no depth limit.
    const Case cases[] = {
        {"a found address",
         200,
         R"({"results" : [{"geometry" : {"location" : {"lat" : 45.3271, "lng" : 14.4422}}},
                          {"geometry" : {"location" : {"lat" : 1.5, "lng" : 2.5}}}], "status" : "OK"})",
         {45.3271, 14.4422}},
        {"the bounds before the location", 200,
         R"({"results" : [{"geometry" : {"bounds" : {"northeast" : {"lat" : 45.4, "lng" : 14.5}, "southwest" : )"
         R"({"lat" : 45.2, "lng" : 14.3}}, "location" : {"lat" : 45.3271, "lng" : 14.4422}}}]})",
         {45.3271, 14.4422}},
        {"the viewport before the location", 200,
         R"({"results" : [{"geometry" : {)" + viewport + R"(, "location" : {"lat" : 45.3271, "lng" : 14.4422}}}]})",
         {45.3271, 14.4422}},
        {"compact JSON", 200, R"({"results":[{"geometry":{"location":{"lng":-151.2093e0,"lat":-33.8688}}}]})",
         {-33.8688, -151.2093}},
        {"the ends of the ranges", 200, R"({"results":[{"geometry":{"location":{"lat":-90,"lng":180}}}]})", {-90, 180}},
        {"no results", 200, R"({"results" : [], "status" : "ZERO_RESULTS"})", {0, 0}},
        {"coordinates outside any result", 200, R"({"lat" : 12.25, "lng" : 7.5})", {0, 0}},
        {"a latitude only", 200, R"({"results":[{"geometry":{"location":{"lat":12.25}}}]})", {0, 0}},
        {"a latitude past the pole", 200, R"({"results":[{"geometry":{"location":{"lat":91.5,"lng":7.5}}}]})", {0, 0}},
        {"a longitude past the antimeridian", 200, R"({"results":[{"geometry":{"location":{"lat":45,"lng":-180.5}}}]})",
         {0, 0}},
        {"a longitude too large for a number", 200,
         R"({"results":[{"geometry":{"location":{"lat":45.5,"lng":1e400}}}]})", {0, 0}},
        {"a huge latitude", 200, R"({"results":[{"geometry":{"location":{"lat":1e300,"lng":14.4}}}]})", {0, 0}},
        {"numbers as texts", 200, R"({"results":[{"geometry":{"location":{"lat":"45.3","lng":"14.4"}}}]})", {0, 0}},
        {"a viewport only", 200, R"({"results":[{"geometry":{)" + viewport + "}}]}", {0, 0}},
        {"nested past any reply", 200, std::string(100000, '[') + std::string(100000, ']'), {0, 0}},
        {"an error page with a location", 500, R"({"results":[{"geometry":{"location":{"lat":1.0,"lng":2.0}}}]})",
         {0, 0}},
        {"not JSON", 200, "<html>busy</html>", {0, 0}},
    };
    LoopbackServer server;
    setenv("DRIVLO_DIRECTIONS_URL", server.baseURL().c_str(), 1);
    auto tracker = LocationTracker::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One tracker serves all the cases; only the scripted reply changes between calls.
        server.reply(kPath, c.status, c.body);
        // The address holds characters that would break an unescaped query: a bare "&" would end
        // the value and start a new parameter.
        const auto where = tracker->geoCodeUsingAddress("Korzo 1, Rijeka & Sušak=2");
        EXPECT_DOUBLE_EQ(where.latitude, c.expected.latitude);
        EXPECT_DOUBLE_EQ(where.longitude, c.expected.longitude);
    }
    const auto requests = server.requests();
    // One request per case means that a rejected reply is not retried and a repeated address is
    // not answered from memory. As an ASSERT it also protects front() below from an empty list.
    ASSERT_EQ(requests.size(), std::size(cases));
    const auto& sent = requests.front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, kPath);
    // The comma becomes %2C, each space %20 rather than "+", "&" %26 and "=" %3D; "š" goes out as
    // its two UTF-8 bytes, C5 and A1.
    EXPECT_EQ(sent.rawQuery, "sensor=false&address=Korzo%201%2C%20Rijeka%20%26%20Su%C5%A1ak%3D2");
    EXPECT_EQ(sent.params.count("key"), 0u) << "no key is configured";
}

TEST_F(WebGeocodingTest, SendsTheConfiguredKey) {
    LoopbackServer server;
    server.reply(kPath, 200, R"({"results":[{"geometry":{"location":{"lat":3.0,"lng":4.0}}}]})");
    setenv("DRIVLO_DIRECTIONS_URL", server.baseURL().c_str(), 1);
    setenv("DRIVLO_MAPS_API_KEY", "test-key", 1);
    const auto where = LocationTracker::create()->geoCodeUsingAddress("Opatija");
    EXPECT_DOUBLE_EQ(where.latitude, 3.0);
    ASSERT_EQ(server.requests().size(), 1u);
    // With a key configured, it follows the address as the last parameter.
    EXPECT_EQ(server.requests().front().rawQuery, "sensor=false&address=Opatija&key=test-key");
}

TEST_F(WebGeocodingTest, AFailedRequestAnswersZeroZero) {
    std::string address;
    {
        LoopbackServer server;
        // The address is copied out so that it outlives the server, whose destructor runs at the
        // end of this block and leaves a well-formed URL with no listener.
        address = server.baseURL();
    }  // stopped: nothing listens there any more
    setenv("DRIVLO_DIRECTIONS_URL", address.c_str(), 1);
    const auto where = LocationTracker::create()->geoCodeUsingAddress("Opatija");
    EXPECT_EQ(where.latitude, 0);
    EXPECT_EQ(where.longitude, 0);
}

}  // namespace
