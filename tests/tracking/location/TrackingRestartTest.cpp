#include "tests/tracking/location/TrackingFixture.h"

namespace {
class TrackingRestartTest : public TrackingFixture {
protected:
    void SetUp() override {
        TrackingFixture::SetUp();
        tracker = LocationTracker::create();
    }
    std::shared_ptr<LocationTracker> tracker;
    const CLLocationCoordinate2D elsewhere = east(5000);
};
}  // namespace

// Switching tracking off and on somewhere else must not count the jump.
TEST_F(TrackingRestartTest, TheFirstStepAfterARestartIsZero) {
    tracker->startLocationTracking2();
    deliver(tracker, {fix(kHome)});
    tracker->calculateDistanceFromPrevLocation();
    deliver(tracker, {fix(east(100))});
    EXPECT_NEAR(tracker->calculateDistanceFromPrevLocation()->distance_, 100, 1e-6);
    EXPECT_NEAR(tracker->getDistance(), 100, 1e-6);
    deliver(tracker, {fix(east(120))});  // still buffered at the stop

    tracker->stopLocationTracking();
    EXPECT_EQ(tracker->getLatestLocation(), nullptr);
    EXPECT_EQ(tracker->accumulatedMeters(), 0);

    tracker->startLocationTracking2();
    // The consumer pulls at once, before any new fix came in.
    EXPECT_EQ(tracker->calculateDistanceFromPrevLocation(), nullptr);
    deliver(tracker, {fix(elsewhere)});
    auto first = tracker->calculateDistanceFromPrevLocation();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->distance_, 0);
    deliver(tracker, {fix(east(50, elsewhere))});
    EXPECT_NEAR(tracker->calculateDistanceFromPrevLocation()->distance_, 50, 1e-6);
    EXPECT_NEAR(tracker->getDistance(), 50, 1e-6);
    EXPECT_NEAR(tracker->accumulatedMeters(), 50, 1e-6);
}

// A trip still being closed by its stop checks after tracking stopped ends where the device last was.
TEST_F(TrackingRestartTest, APullAfterAStopWithoutARestartStillFindsTheLastPosition) {
    tracker->startLocationTracking2();
    deliver(tracker, {fix(kHome)});
    tracker->calculateDistanceFromPrevLocation();
    deliver(tracker, {fix(east(400))});
    tracker->stopLocationTracking();

    auto last = tracker->calculateDistanceFromPrevLocation();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->distance_, 0);
    ASSERT_TRUE(tracker->getLatestLocation());
    EXPECT_NEAR(GreatCircle::distance(tracker->getLatestLocation()->coordinate(), east(400)), 0, 1e-6);
}

// The same on the device: a consumer pulling every 10 s, tracking off at home
// and on again 5 km away.
TEST_F(TrackingRestartTest, ADriveWithTrackingOffAddsNothing) {
    std::vector<CLLocation> fixes;
    for (int k = 0; k < 300; ++k)
        fixes.push_back(SyntheticFixSource::fix(k * 0.7 < 60 ? kHome : elsewhere, 5, at(0.5 + 0.7 * k)));
    replay(fixes);

    std::vector<double> steps;
    auto startPulling = [&] {
        auto timer = NSTimer::scheduledTimerWithTimeInterval(10, true, [&](NSTimer&) {
            if (auto step = tracker->calculateDistanceFromPrevLocation()) steps.push_back(step->distance_);
        });
        timer->fire();
        return timer;
    };
    tracker->startLocationTracking2();
    auto pulling = startPulling();
    advanceTo(30.05);
    tracker->stopLocationTracking();
    pulling->invalidate();

    advanceTo(100.05);
    tracker->startLocationTracking2();
    pulling = startPulling();
    advanceTo(200.05);
    pulling->invalidate();

    ASSERT_GE(steps.size(), 10u);
    for (double step : steps) EXPECT_EQ(step, 0);
    EXPECT_EQ(tracker->accumulatedMeters(), 0);
    EXPECT_EQ(tracker->getDistance(), 0);
    EXPECT_NEAR(GreatCircle::distance(tracker->getLatestLocation()->coordinate(), elsewhere), 0, 1e-6);
}

// The detector's tracker is stopped on every tick while detection is off; the
// user's tracking runs on the same manager meanwhile.
TEST_F(TrackingRestartTest, StoppingATrackerLeavesAnotherTrackersUpdatesRunning) {
    auto userTracker = LocationTracker::create();
    tracker->startLocationTracking2();
    userTracker->startLocationTracking();
    EXPECT_EQ(manager()->delegate(), userTracker);

    tracker->stopLocationTracking();
    EXPECT_TRUE(manager()->isUpdatingLocation());

    userTracker->stopLocationTracking();
    EXPECT_FALSE(manager()->isUpdatingLocation());
    EXPECT_TRUE(manager()->isMonitoringSignificantLocationChanges());  // never stopped
}

TEST_F(TrackingRestartTest, StoppingEndsTheCycleAndTheCountsButKeepsTheUnreadMetres) {
    tracker->startLocationTracking2();
    deliver(tracker, {fix(kHome)});
    tracker->calculateDistanceFromPrevLocation();
    deliver(tracker, {fix(east(10))});
    tracker->calculateDistanceFromPrevLocation();
    deliver(tracker, {fix(east(200))});
    tracker->calculateDistanceFromPrevLocation();
    auto restart = tracker->restartLocUpdateTimer_();
    ASSERT_TRUE(restart);

    tracker->stopLocationTracking();
    EXPECT_FALSE(restart->isValid());
    EXPECT_EQ(tracker->restartLocUpdateTimer_(), nullptr);
    EXPECT_EQ(tracker->totalSkippedMeters(), 0);
    EXPECT_EQ(tracker->accumulatedMeters(), 0);
    EXPECT_NEAR(tracker->getDistance(), 190, 1e-6);  // not yet read by the consumer
}
