/*
 * Resets the shared tracking objects around each test and supplies helpers that build positions
 * and fixes and move the simulated clock. Fixes reach a tracker in two ways: deliver hands them
 * over at once, while replay lets the simulated service emit them as time advances. Times are
 * given as seconds after kStartTime, so at and advanceTo share one scale.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/Arc4Random.h"
#include "platform/location/GreatCircle.h"
#include "platform/location/LocationService.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/location/UIBackgroundTasks.h"
#include "tests/support/TestEnvironment.h"
#include "tracking/location/BackgroundTaskManager.h"
#include "tracking/location/LocationTracker.h"
#include "tracking/location/TrackingParameters.h"

// Location tracking on a fresh simulated device and fresh shared objects.
class TrackingFixture : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        resetTracking();
    }
    void TearDown() override {
        // Mirrors SetUp: the tracking objects are reset while the base environment is still up.
        resetTracking();
        DrivloTest::TearDown();
    }
    static void resetTracking() {
        LocationService::shared().reset();
        UIBackgroundTasks::shared().reset();
        Arc4Random::reset();
        TrackingParameters::resetInstance();
        LocationTracker::resetShared();
        BackgroundTaskManager::resetShared();
    }

    static constexpr CLLocationCoordinate2D kHome{45.2735, 13.7142};
    // Bearing 90 is due east, so points from one start lie on one line and their distances can be
    // subtracted: east(200) and east(350) are 150 m apart.
    static CLLocationCoordinate2D east(double meters, CLLocationCoordinate2D from = kHome) {
        return GreatCircle::destination(from, 90, meters);
    }
    // Stamped with the simulated time of the call, so a fix built before advance keeps the earlier
    // time.
    static std::shared_ptr<CLLocation> fix(CLLocationCoordinate2D where, double accuracy = 5) {
        return std::make_shared<CLLocation>(where, 0, accuracy, -1, -1, -1, NSDate::date());
    }
    static std::shared_ptr<CLLocationManager> manager() { return LocationTracker::sharedLocationManager(); }
    // Hands fixes to the tracker as one delivery of the shared manager.
    static void deliver(const std::shared_ptr<LocationTracker>& tracker,
                        std::vector<std::shared_ptr<CLLocation>> fixes) {
        tracker->didUpdateLocations(manager(), fixes);
    }
    static NSDate at(double seconds) { return NSDate::dateWithTimeIntervalSince1970(kStartTime + seconds); }
    static void advance(double seconds) { RunLoop::main().advance(seconds); }
    // These fixes from now on, each at its own timestamp.
    static void replay(std::vector<CLLocation> fixes) {
        LocationService::shared().setSource(SyntheticFixSource::withFixes(std::move(fixes)), ReplayTime::AsRecorded);
    }
    // Takes a point in time, not a duration: with the clock at 30, advanceTo(100) runs for 70 s.
    static void advanceTo(double seconds) { RunLoop::main().advance(at(seconds).timeIntervalSinceNow()); }
};
