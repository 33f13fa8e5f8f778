#include <algorithm>

#include "tests/tracking/detection/DetectionFixture.h"

namespace {
// Whole drives with fixes on the pulls' and checks' own instants, where the
// order of what falls due together decides what each pull and check sees.
class DriveAccuracyTest : public DetectionTest {
protected:
    // Fixes every `interval` seconds from `from` to `to`, `speed` metres a second on.
    static void cruise(Drive& drive, double from, double to, double interval, double speed) {
        for (double t = from + interval; t <= to + 1e-9; t += interval) drive.at(t, speed * interval);
    }
    // Plays the drive to a detector watching from the start until `until`
    // seconds; the one trip it gave, once stored as completed.
    std::shared_ptr<TripDataEx> completedTripOf(const Drive& drive, double until) {
        drive.play();
        auto detector = makeDetector();
        detector->startDetection();
        advanceTo(until);
        auto trips = storedTrips();
        if (trips.size() != 1 || trips[0]->tData_->statusType_ != "Completed") return nullptr;
        return trips[0];
    }
};

struct StraightCase {
    const char* name;
    double speed;     // m/s
    double interval;  // seconds between fixes
    double departs;   // seconds after the start, parked at home until then
    double drives;    // seconds of driving
};

// The trip's first leg runs straight from a sample taken while parked to the
// fix at the start check, and the pulls add chords from there on: on a
// straight road at one speed that is the road itself, never more.
TEST_F(DriveAccuracyTest, AStraightDriveAtOneSpeedIsNeverRecordedLongerThanItsRoad) {
    const std::vector<StraightCase> cases = {
        {"15 m/s, a fix a second, departing on a check", 15, 1, 400, 616},
        {"15 m/s, a fix a second, departing between checks", 15, 1, 407, 616},
        {"30 m/s, a fix every 5 s", 30, 5, 400, 900},
        {"8 m/s, a fix every 5 s", 8, 5, 405, 900},
        {"22 m/s, a fix every 15 s", 22, 15, 420, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        Drive drive;
        cruise(drive, -c.interval, c.departs, c.interval, 0);
        cruise(drive, c.departs, c.departs + c.drives, c.interval, c.speed);
        const double arrives = c.departs + c.drives;
        cruise(drive, arrives, arrives + 900, c.interval, 0);

        const auto trip = completedTripOf(drive, arrives + 900);
        ASSERT_TRUE(trip);
        const double meters = trip->tData_->meters_->doubleValue();
        EXPECT_LE(meters, drive.meters() + 1e-6);
        // A pull may see a fix one duty cycle old, so now and then a chord of 30 m or less is lost.
        EXPECT_GE(meters, 0.95 * drive.meters());
        EXPECT_NEAR(metersFromHome(trip->originPlaceData_), 0, 0.01) << "parked long enough to start at home";
    }
}

// A stretch of driving at one speed, in seconds from the start of the test.
struct Stretch {
    double from;
    double to;
    double speed;  // m/s
};

struct ProfileCase {
    const char* name;
    std::vector<Stretch> stretches;  // from the first stop check on, one after another
    double interval;                 // seconds between fixes
};

// The road the stretches cover from `a` to `b`.
double roadBetween(const std::vector<Stretch>& stretches, double a, double b) {
    double meters = 0;
    for (const auto& s : stretches) meters += std::max(0.0, std::min(b, s.to) - std::max(a, s.from)) * s.speed;
    return meters;
}

// After the 500-m dash that starts the trip the car stands at the first stop
// check (slow, at 40 s), then drives on. The check that completes a trip
// averages the three windows since the first slow check of its run (the
// trip's end date): it may only find the car slow when the fixes over those
// six minutes show 3.5 m/s or less, however the speed is spread over them.
TEST_F(DriveAccuracyTest, ATripNeverEndsWhileTheFixesShowTheCarAboveTheStopSpeed) {
    constexpr double kStopSpeed = 3.5, kSpan = 360, kStops = 1030;
    const std::vector<ProfileCase> cases = {
        {"crawling, then fast in the last 20 s before a check", {{40, 380, 3.2}, {380, 400, 15}, {400, kStops, 8}}, 1},
        {"the same with a fix every 5 s", {{40, 380, 3.2}, {380, 400, 15}, {400, kStops, 8}}, 5},
        {"steady town speed", {{40, kStops, 6}}, 5},
        {"slowing to a crawl below the stop speed", {{40, 500, 10}, {500, kStops, 2}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        Drive drive = tripStarted();
        for (const auto& stretch : c.stretches) cruise(drive, stretch.from, stretch.to, c.interval, stretch.speed);

        const auto trip = completedTripOf(drive, kStops + 900);
        ASSERT_TRUE(trip);
        const double firstSlow = secondsOf(trip->tData_->endDate_);
        EXPECT_LE(roadBetween(c.stretches, firstSlow, firstSlow + kSpan), kStopSpeed * kSpan)
            << "completed at " << firstSlow + kSpan << " s";
        EXPECT_LE(trip->tData_->meters_->doubleValue(), drive.meters() + 1e-6);
    }
}
}  // namespace
