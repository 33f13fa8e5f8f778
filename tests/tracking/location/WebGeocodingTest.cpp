#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "tests/support/LoopbackServer.h"
#include "tests/tracking/location/TrackingFixture.h"

namespace {

using WebGeocodingTest = TrackingFixture;

constexpr const char* kPath = "/maps/api/geocode/json";

// The address goes out whole as one query value, and the reply's first
// "lat" and "lng" numbers are the answer; what the reply lacks reads 0.
TEST_F(WebGeocodingTest, AsksTheGeocoderForTheAddressAndReadsTheFirstCoordinates) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        CLLocationCoordinate2D expected;
    };
    const Case cases[] = {
        {"a found address",
         200,
         R"({"results" : [{"geometry" : {"location" : {"lat" : 45.3271, "lng" : 14.4422}}},
                          {"geometry" : {"location" : {"lat" : 1.5, "lng" : 2.5}}}], "status" : "OK"})",
         {45.3271, 14.4422}},
        {"southern and western", 200, "{\"lat\" :\n-33.8688, \"lng\" : -151.2093e0}", {-33.8688, -151.2093}},
        {"no coordinates", 200, R"({"results" : [], "status" : "ZERO_RESULTS"})", {0, 0}},
        {"a latitude only", 200, R"({"lat" : 12.25})", {12.25, 0}},
        {"no number after the marker", 200, R"({"lat" : "north", "lng" : 7.5})", {0, 7.5}},
        {"a longitude only, before nothing", 200, R"({"lng" : 7.5})", {0, 0}},
        {"an error page with numbers", 500, R"({"lat" : 1.0, "lng" : 2.0})", {0, 0}},
        {"not JSON", 200, "<html>busy</html>", {0, 0}},
    };
    LoopbackServer server;
    setenv("DRIVLO_DIRECTIONS_URL", server.baseURL().c_str(), 1);
    auto tracker = LocationTracker::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kPath, c.status, c.body);
        const auto where = tracker->geoCodeUsingAddress("Korzo 1, Rijeka & Sušak=2");
        EXPECT_DOUBLE_EQ(where.latitude, c.expected.latitude);
        EXPECT_DOUBLE_EQ(where.longitude, c.expected.longitude);
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    const auto& sent = requests.front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, kPath);
    EXPECT_EQ(sent.rawQuery, "sensor=false&address=Korzo%201%2C%20Rijeka%20%26%20Su%C5%A1ak%3D2");
    EXPECT_EQ(sent.params.count("key"), 0u) << "no key is configured";
}

TEST_F(WebGeocodingTest, SendsTheConfiguredKey) {
    LoopbackServer server;
    server.reply(kPath, 200, R"({"lat" : 3.0, "lng" : 4.0})");
    setenv("DRIVLO_DIRECTIONS_URL", server.baseURL().c_str(), 1);
    setenv("DRIVLO_MAPS_API_KEY", "test-key", 1);
    const auto where = LocationTracker::create()->geoCodeUsingAddress("Opatija");
    EXPECT_DOUBLE_EQ(where.latitude, 3.0);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().rawQuery, "sensor=false&address=Opatija&key=test-key");
}

TEST_F(WebGeocodingTest, AFailedRequestAnswersZeroZero) {
    std::string address;
    {
        LoopbackServer server;
        address = server.baseURL();
    }  // stopped: nothing listens there any more
    setenv("DRIVLO_DIRECTIONS_URL", address.c_str(), 1);
    const auto where = LocationTracker::create()->geoCodeUsingAddress("Opatija");
    EXPECT_EQ(where.latitude, 0);
    EXPECT_EQ(where.longitude, 0);
}

}  // namespace
