/*
 * Builds two artificial drives on which one coordinate is exactly 0 throughout, and replays each
 * through its own ReplaySession. The stored trip, its route points and its two places are then
 * checked, so a zero coordinate mistaken for a missing one shows at whichever stage drops it.
 * Neither path touches the point (0, 0) itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/replay/ReplaySession.h"
#include "app/replay/TripListing.h"
#include "platform/location/SyntheticFixSource.h"
#include "store/TripDataEx.h"
#include "store/repository/TripDataDBInterface.h"
#include "tests/store/StoreFixture.h"

namespace {
class MeridianAndEquatorDriveTest : public StoreTest {};

// This length of a degree holds for latitude anywhere but for longitude only at the equator, which
// is why the eastward drive has to stay there.
constexpr double kMetresPerDegree = 111320, kSpeed = 15;
constexpr double kParked = 600, kDriving = 1200, kParkedAfter = 1200;

// Parked, then driving straight at 15 m/s, then parked again, one fix a
// second from `start`: north along the prime meridian (every fix at longitude
// exactly 0) or east along the equator (latitude exactly 0).
std::vector<CLLocation> straightDrive(bool alongMeridian, CLLocationCoordinate2D from, NSDate start) {
    std::vector<CLLocation> fixes;
    for (double t = 0; t <= kParked + kDriving + kParkedAfter; ++t) {
        // Seconds driven so far, held at 0 before the drive and at 1200 after it, so the car stays
        // parked where it arrived. At t = 900 it is 300 s, which makes 4500 m or about 0.04
        // degrees.
        const double moving = std::clamp(t - kParked, 0.0, kDriving);
        const double degrees = kSpeed * moving / kMetresPerDegree;
        // True for just the fixes whose position differs from the one before: t = 601 is the first
        // and t = 1800 the last.
        const bool driving = t > kParked && t <= kParked + kDriving;
        const CLLocationCoordinate2D at = alongMeridian ? CLLocationCoordinate2D{from.latitude + degrees, 0}
                                                        : CLLocationCoordinate2D{0, from.longitude + degrees};
        // After the position come altitude, horizontal accuracy, vertical accuracy (negative, so
        // not valid), course and speed. The course is 0 for north and 90 for east.
        fixes.emplace_back(at, 0, 5, -1, alongMeridian ? 0 : 90, driving ? kSpeed : 0,
                           start.dateByAddingTimeInterval(t));
    }
    return fixes;
}
}  // namespace

// Only the pair (0, 0) means "no position": a drive through Greenwich or
// across the equator is recorded whole, its route points and places with it.
TEST_F(MeridianAndEquatorDriveTest, ADriveAtLatitudeOrLongitudeZeroIsRecorded) {
    struct Case {
        const char* name;
        bool alongMeridian;
        CLLocationCoordinate2D from;
    };
    const Case cases[] = {
        {"north through Greenwich", true, {51.40, 0}},
        {"east along the equator", false, {0, 9.40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaySession session;
        session.play(SyntheticFixSource::withFixes(
                         straightDrive(c.alongMeridian, c.from, NSDate::date().dateByAddingTimeInterval(60))),
                     ReplayTime::AsRecorded);
        const auto trips = session.recordedTrips();
        // Both cases run in one test, so the second also requires that the first one's trip is not
        // listed again.
        ASSERT_EQ(trips.size(), 1u);
        SCOPED_TRACE(TripListing::describe(*trips[0]));
        EXPECT_EQ(trips[0]->tData_->statusType_, "Completed");
        // 15 m/s for 1200 s is 18000 m, and the tolerance of 5 percent is 900 m.
        const double driven = kSpeed * kDriving;
        ASSERT_TRUE(trips[0]->tData_->meters_);
        EXPECT_NEAR(trips[0]->tData_->meters_->doubleValue(), driven, driven * 0.05);
        auto route = TripDataDBInterface().getTripRouteData(trips[0]->tData_->t_id_);
        ASSERT_TRUE(route);
        // Ten-second sampling of 1200 s would give about 120 points, so half of them is enough.
        EXPECT_GT(route->locations_.size(), 60u) << "a point every ten seconds of the drive";
        for (const auto& point : route->locations_)
            EXPECT_EQ(c.alongMeridian ? point->longitude_ : point->latitude_, 0);
        ASSERT_TRUE(trips[0]->originPlaceData_);
        ASSERT_TRUE(trips[0]->destinationPlaceData_);
        EXPECT_FALSE(trips[0]->originPlaceData_->isNull());
        EXPECT_FALSE(trips[0]->destinationPlaceData_->isNull());
    }
}
