/*
 * Checks the parsing of web addresses, percent-encoding, and the maps service settings that come
 * from the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/net/AppConfiguration.h"
#include "platform/net/NSURL.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(NSURLTest, OnlyAbsoluteHttpAddressesAreAccepted) {
    struct Case {
        const char* text;
        bool valid;
    };
    for (const Case& c : {
             Case{"https://maps.googleapis.com/maps/api/directions/json?&origin=1.000000,2.000000", true},
             Case{"http://127.0.0.1:8080/x", true},
             Case{"", false},
             Case{"not a url", false},
             Case{"maps.googleapis.com/maps", false},
             Case{"ftp://example.com/file", false},
             Case{"file:///etc/passwd", false},
             Case{"https://", false},
             Case{"https://example.com/a b", false},
         }) {
        SCOPED_TRACE(c.text);
        auto url = NSURL::URLWithString(c.text);
        EXPECT_EQ(url != nullptr, c.valid);
        if (url) {
            EXPECT_EQ(url->absoluteString(), c.text);
        }
    }
}

// Encoding goes byte by byte: "é" is C3 A9 in UTF-8 and becomes %C3%A9. The slash, "&" and "=" are
// encoded too, so this suits a single query value and would spoil a whole address.
TEST(NSURLTest, PercentEncodingLeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(stringByAddingPercentEncoding("AIza-Sy_0.9~"), "AIza-Sy_0.9~");
    EXPECT_EQ(stringByAddingPercentEncoding("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(stringByAddingPercentEncoding(""), "");
}

using AppConfigurationTest = DrivloTest;

TEST_F(AppConfigurationTest, ComesFromTheEnvironmentWithASafeDefault) {
    EXPECT_EQ(AppConfiguration::mapsWebServiceURL(), "https://maps.googleapis.com");
    EXPECT_EQ(AppConfiguration::mapsWebServiceKey(), "");

    // Both slashes at the end are dropped, so a path that begins with its own slash can be
    // appended.
    setenv("DRIVLO_DIRECTIONS_URL", "http://127.0.0.1:4000//", 1);
    setenv("DRIVLO_MAPS_API_KEY", "test-key", 1);
    EXPECT_EQ(AppConfiguration::mapsWebServiceURL(), "http://127.0.0.1:4000");
    EXPECT_EQ(AppConfiguration::mapsWebServiceKey(), "test-key");

    // A variable that is set but empty counts as not set, and the default returns.
    setenv("DRIVLO_DIRECTIONS_URL", "", 1);
    EXPECT_EQ(AppConfiguration::mapsWebServiceURL(), "https://maps.googleapis.com");
}

}  // namespace
