/*
 * Checks findBestDistance, which remembers the list of its previous call and measures each new
 * point against each remembered one.
 */
#include <gtest/gtest.h>

#include "platform/location/GreatCircle.h"
#include "tests/support/TestEnvironment.h"
#include "tracking/prompts/LocationStatistics.h"

namespace {
using Point = LocationStatistics::Point;

constexpr CLLocationCoordinate2D kOrigin{45.0, 13.0};

// All points lie on one great circle, so the distance between two of them is the difference of
// their arguments.
Point pointAt(double metresEast) {
    auto c = GreatCircle::destination(kOrigin, 90, metresEast);
    return {{"latitude", c.latitude}, {"longitude", c.longitude}};
}

class LocationStatisticsTest : public DrivloTest {};

TEST_F(LocationStatisticsTest, TheFirstListAndEmptyListsGiveNothing) {
    LocationStatistics statistics;
    EXPECT_EQ(statistics.findBestDistance({pointAt(0), pointAt(10)}), 0);
    EXPECT_EQ(statistics.findBestDistance({}), 0);
    // The empty list gave 0 but did not replace the remembered one: both points of the first call
    // are still there.
    EXPECT_EQ(statistics.prevLocationList_.size(), 2u);
}

TEST_F(LocationStatisticsTest, TheAnswerIsThePairwiseDistanceClosestToTheMeanOfAllSix) {
    LocationStatistics statistics;
    statistics.findBestDistance({pointAt(0), pointAt(100)});
    // Pairs from 0: 300, 400, 1000; from 100: 200, 300, 900. Mean 516.7: 400 is closest.
    EXPECT_NEAR(statistics.findBestDistance({pointAt(300), pointAt(400), pointAt(1000)}), 400, 0.01);
}

}  // namespace
