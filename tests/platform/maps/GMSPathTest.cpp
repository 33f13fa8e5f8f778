/*
 * Checks the conversion between coordinate lists and encoded polyline text in both directions. The
 * text holds latitude and longitude in turn, in units of 1e-5 degrees, with each point after the
 * first stored as its difference from the one before. Decoding is all or nothing: text that is not
 * fully valid gives a null path, whereas empty text gives a path without points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/maps/GMSPath.h"

namespace {

using Points = std::vector<CLLocationCoordinate2D>;

// The count is asserted first, which leaves this helper before the loop could index past the end
// of a shorter path.
void expectPoints(const GMSPath& path, const Points& expected) {
    ASSERT_EQ(path.count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(path.coordinateAtIndex(i).latitude, expected[i].latitude, 1e-9) << i;
        EXPECT_NEAR(path.coordinateAtIndex(i).longitude, expected[i].longitude, 1e-9) << i;
    }
}

TEST(GMSPathTest, DecodesEncodedPolylines) {
    struct Case {
        std::string encoded;
        Points points;
    };
    // In the first case the second latitude is stored as 40.7 - 38.5 = 2.2, written _ulL. A
    // question mark stands for zero, and the last two cases sit exactly on the limits of -90 and
    // 90, which are still accepted.
    for (const Case& c : {
             Case{"_p~iF~ps|U_ulLnnqC_mqNvxq`@", {{38.5, -120.2}, {40.7, -120.95}, {43.252, -126.453}}},
             Case{"", {}},
             Case{"??", {{0, 0}}},
             Case{"_p~iF~ps|U", {{38.5, -120.2}}},
             Case{"~bidP~bidP", {{-90, -90}}},
             Case{"_cidP_cidP", {{90, 90}}},
         }) {
        SCOPED_TRACE(c.encoded);
        auto path = GMSPath::pathFromEncodedPath(c.encoded);
        ASSERT_NE(path, nullptr);
        expectPoints(*path, c.points);
    }
}

TEST(GMSPathTest, MalformedOrCutShortTextGivesNoPath) {
    // Several of these begin with the complete point _p~iF~ps|U, so a decoder that returned what
    // it had read so far would fail here.
    for (const std::string& encoded : {
             std::string("_p~iF"),                       // a latitude without its longitude
             std::string("_p~iF~ps|"),                   // ends inside a value
             std::string("_p~iF~ps|U_ulLnnqC_mqNvxq`"),  // the example with its last character lost
             std::string("_p~iF~ps|U_"),
             std::string("_p~iF ps|U"),                  // a character below the alphabet
             std::string("_p~iF~ps|U\x7f?"),             // and one above it
             std::string("~~~~~~~~~~~~~??"),             // a value longer than any coordinate
             std::string("_mljP?"),                      // latitude 91
             std::string("?_qvoa@"),                     // longitude 181
         }) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(GMSPath::pathFromEncodedPath(encoded), nullptr);
    }
}

TEST(GMSPathTest, EncodesWhatItDecodesAndBuildsPointByPoint) {
    auto path = GMSMutablePath::path();
    path->addLatitude(38.5, -120.2);
    path->addCoordinate({40.7, -120.95});
    path->addLatitude(43.252, -126.453);
    EXPECT_EQ(path->encodedPath(), "_p~iF~ps|U_ulLnnqC_mqNvxq`@");

    auto decoded = GMSPath::pathFromEncodedPath(path->encodedPath());
    ASSERT_NE(decoded, nullptr);
    expectPoints(*decoded, path->coordinates());

    // Index 3 is one past the three points; it yields an invalid coordinate instead of failing.
    auto past = path->coordinateAtIndex(3);
    EXPECT_FALSE(CLLocationCoordinate2DIsValid(past));
    path->removeAllCoordinates();
    EXPECT_EQ(path->count(), 0u);
}

}  // namespace
