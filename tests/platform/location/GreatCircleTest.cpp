/*
 * Checks distance and destination on a sphere against each other and against an arc known in
 * advance, including the wrap at 180 degrees.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/location/CLLocation.h"
#include "platform/location/GreatCircle.h"

namespace {
constexpr CLLocationCoordinate2D kVisnjan{45.2735, 13.7142};
}  // namespace

TEST(GreatCircleTest, OneDegreeOfLatitudeIsTheSpheresArc) {
    EXPECT_NEAR(GreatCircle::distance({0, 0}, {1, 0}), GreatCircle::kEarthRadiusMeters * std::numbers::pi / 180, 1e-6);
    // Equal points are a delicate case for rounding: a NaN result would fail this check too.
    EXPECT_NEAR(GreatCircle::distance({10, 20}, {10, 20}), 0, 1e-9);
}

TEST(GreatCircleTest, PointsPlacedByBearingAndDistanceAreThatFarAway) {
    struct Case {
        double bearing, meters;
    };
    for (auto [bearing, meters] : {Case{0, 30}, Case{90, 30.1}, Case{180, 500}, Case{270, 12'345.6}, Case{45, 0.5}}) {
        auto there = GreatCircle::destination(kVisnjan, bearing, meters);
        CLLocation from(kVisnjan, 0, 5, -1, -1, -1, NSDate());
        CLLocation to(there, 0, 5, -1, -1, -1, NSDate());
        // Measuring back through CLLocation, in both directions, holds only if it uses the same
        // sphere as destination.
        EXPECT_NEAR(from.distanceFromLocation(to), meters, 1e-6) << "bearing " << bearing;
        EXPECT_NEAR(to.distanceFromLocation(from), meters, 1e-6) << "bearing " << bearing;
    }
}

TEST(GreatCircleTest, LongitudeWrapsAcrossTheDateLine) {
    // At the equator 1000 m is about 0.009 degrees, so 179.9995 becomes 180.0085, written as
    // -179.9915.
    auto there = GreatCircle::destination({0, 179.9995}, 90, 1000);
    EXPECT_LT(there.longitude, -179.99);
    EXPECT_TRUE(CLLocationCoordinate2DIsValid(there));
    EXPECT_FALSE(CLLocationCoordinate2DIsValid({91, 0}));
    EXPECT_FALSE(CLLocationCoordinate2DIsValid({0, -180.5}));
}
