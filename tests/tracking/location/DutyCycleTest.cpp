/*
 * Checks how the location tracker saves power by listening for four seconds out of every twelve,
 * and how often those cycles begin a background task. A delivered fix, not the start call, arms
 * the stop and restart timers, so the cycle's times follow the first fix after each restart. The
 * tests replay fixes at known times and read the tracker's collected fixes, its timers and the
 * location manager's state just before and after each expected change.
 */
#include <random>

#include "tests/tracking/location/TrackingFixture.h"

namespace {
class DutyCycleTest : public TrackingFixture {
protected:
    void SetUp() override {
        TrackingFixture::SetUp();
        // A fix every 0.7 s from +0.5 s, one metre further east each time; no
        // fix falls on a timer's instant.
        std::vector<CLLocation> fixes;
        // Fix k comes at 0.5 + 0.7 * k seconds, so the 500 fixes last until 349.8 s, well past the
        // longest test here.
        for (int k = 0; k < 500; ++k) fixes.push_back(SyntheticFixSource::fix(east(k), 5, at(0.5 + 0.7 * k)));
        replay(fixes);
        tracker = LocationTracker::create();
    }
    // Turns a timer's absolute fire date into seconds from the start of the test.
    static double dueIn(const std::shared_ptr<NSTimer>& timer) {
        return timer->fireDate().timeIntervalSince1970() - kStartTime;
    }
    std::shared_ptr<LocationTracker> tracker;
};
}  // namespace

TEST_F(DutyCycleTest, UpdatesRunForFourSecondsOfEveryTwelveSecondCycle) {
    tracker->startLocationTracking2();
    EXPECT_EQ(manager()->delegate(), tracker);
    EXPECT_TRUE(manager()->isUpdatingLocation());
    EXPECT_TRUE(manager()->isMonitoringSignificantLocationChanges());
    EXPECT_EQ(manager()->desiredAccuracy(), kCLLocationAccuracyBestForNavigation);

    // The first fix, at 0.5 s, sets the stop for 4.5 s and the restart for 12.5 s. Reading at 4.45
    // s comes before both.
    advanceTo(4.45);
    EXPECT_EQ(tracker->myLocationArray_().size(), 6u);  // 0.5, 1.2, ... 4.0
    ASSERT_TRUE(tracker->restartLocUpdateTimer_() && tracker->stopLocUpdateTimer_());
    EXPECT_NEAR(dueIn(tracker->restartLocUpdateTimer_()), 12.5, 1e-6);  // the clock's own precision at this date
    EXPECT_NEAR(dueIn(tracker->stopLocUpdateTimer_()), 4.5, 1e-6);  // the clock's own precision at this date

    advanceTo(4.55);
    EXPECT_FALSE(manager()->isUpdatingLocation());
    // The pull empties the collected fixes, so the array still being empty at 12.45 s shows that
    // none arrived during the pause.
    tracker->calculateDistanceFromPrevLocation();
    advanceTo(12.45);
    EXPECT_TRUE(tracker->myLocationArray_().empty());

    advanceTo(12.55);
    EXPECT_TRUE(manager()->isUpdatingLocation());
    EXPECT_EQ(tracker->restartLocUpdateTimer_(), nullptr);  // the next delivery arms the next cycle

    // The first fix after the restart comes at 13.1 s, which puts the stop at 17.1 s and the next
    // restart at 25.1 s.
    advanceTo(17.0);
    EXPECT_EQ(tracker->myLocationArray_().size(), 6u);  // 13.1 ... 16.6
    EXPECT_NEAR(dueIn(tracker->restartLocUpdateTimer_()), 25.1, 1e-6);  // the clock's own precision at this date
    advanceTo(17.2);
    EXPECT_FALSE(manager()->isUpdatingLocation());
}

TEST_F(DutyCycleTest, AlwaysUpdatingKeepsTheFixesComing) {
    tracker->setAlwaysUpdateLocation_(true);
    tracker->startLocationTracking2();
    size_t taken = 0;
    for (int pull = 1; pull <= 15; ++pull) {
        advanceTo(4.0 * pull + 0.05);
        taken += tracker->myLocationArray_().size();
        // Each pull clears what it has read, so the sizes add up without counting a fix twice.
        tracker->calculateDistanceFromPrevLocation();
        EXPECT_TRUE(manager()->isUpdatingLocation()) << "at " << 4 * pull << " s";
    }
    // Fix 85 comes at 0.5 + 0.7 * 85 = 60.0 s, and counting from fix 0 that makes 86.
    EXPECT_EQ(taken, 86u);  // every fix up to 60 s
    EXPECT_EQ(tracker->stopLocUpdateTimer_(), nullptr);
}

TEST_F(DutyCycleTest, AStopTimerArmedBeforeAlwaysUpdatingStillFiresOnce) {
    tracker->startLocationTracking2();
    advanceTo(1);
    // The fix at 0.5 s has already armed the stop for 4.5 s. Setting the flag does not cancel it;
    // it only keeps later cycles from arming another, so updates pause once until 12.5 s.
    tracker->setAlwaysUpdateLocation_(true);
    advanceTo(4.55);
    EXPECT_FALSE(manager()->isUpdatingLocation());
    advanceTo(12.55);
    EXPECT_TRUE(manager()->isUpdatingLocation());
    for (double t : {20.0, 40.0, 59.9}) {
        advanceTo(t);
        tracker->calculateDistanceFromPrevLocation();
        EXPECT_TRUE(manager()->isUpdatingLocation()) << "at " << t << " s";
    }
}

// Chance decides which cycles begin a task, but each block of ten must hold exactly five, so the
// totals are 5, 10 and 15 after 10, 20 and 30 cycles.
TEST_F(DutyCycleTest, HalfOfEveryTenCyclesBeginABackgroundTask) {
    std::mt19937 g(11);
    for (int run = 0; run < 6; ++run) {
        // Five runs on seeded values, the last on the device's own.
        if (run < 5) Arc4Random::setGenerator([&] { return std::uint32_t(g()); });
        else Arc4Random::reset();
        // The count and the shared manager start afresh in each run, so begunCount covers this run
        // alone.
        UIBackgroundTasks::shared().reset();
        BackgroundTaskManager::resetShared();
        auto fresh = LocationTracker::create();
        for (int cycle = 1; cycle <= 30; ++cycle) {
            deliver(fresh, {fix(kHome)});
            deliver(fresh, {fix(kHome)});  // a restart is pending: no new cycle
            // Ends the cycle by hand instead of waiting for the timer, so the next delivery opens
            // a new one.
            fresh->restartLocationUpdates();
            if (cycle % 10 == 0) {
                EXPECT_EQ(UIBackgroundTasks::shared().begunCount(), cycle / 2u) << "run " << run;
            }
        }
        EXPECT_EQ(fresh->bgTask(), BackgroundTaskManager::sharedBackgroundTaskManager());
    }
}
