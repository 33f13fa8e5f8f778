/*
 * Drives the trip detector over simulated roads and a simulated clock to pin down when a recorded
 * trip ends and which end date it gets. A trip can end through a run of slow stop checks or
 * through an expiring background task, and both ways are followed through the detector's flags and
 * timers, the trip screen's record and the stored trips. Each drive has to be played before the
 * clock advances, since the checks see only the fixes that have been delivered by their own
 * instant.
 */
#include "platform/ui/UIApplication.h"
#include "store/AppSettingManager.h"
#include "tests/tracking/detection/DetectionFixture.h"
#include "tracking/detection/DetectionTickInitializer.h"

namespace {
class StopCheckTest : public DetectionTest {
protected:
    // Stop check n (from 1) of the trip that starts at kTripStart.
    static double check(int n) { return kTripStart + 120.0 * (n - 1); }
};

// Both completesAt and datedAt are stop check numbers, not seconds; check() turns them into times.
struct StopCase {
    const char* name;
    std::vector<double> windows;  // metres moved before stop checks 2, 3, ...
    int completesAt;
    int datedAt;
};

// The first stop check runs at the start and is slow (the start windows and
// an empty one); a window of 900 m makes a check fast.
TEST_F(StopCheckTest, TheFourthSlowCheckInARowCompletesTheTripDatedAtTheFirst) {
    // Checks are 120 s apart, so 420 m is exactly 3.5 m/s and still slow. In the second case check
    // 3 is fast and breaks the run; the count starts again at check 4, and checks 4 to 7 are the
    // four slow ones, so the trip completes at 7 and is dated at 4.
    const std::vector<StopCase> cases = {
        {"slow, slow, slow, slow", {0, 0, 0}, 4, 1},
        {"slow, slow, fast, slow, slow, slow, slow", {0, 900, 0, 0, 0, 0}, 7, 4},
        {"a window of exactly 420 m is slow", {420, 0, 0}, 4, 1},
        {"421 m is fast", {421, 0, 0, 0, 0}, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        tripStarted().windows(check(2), 120, c.windows).play();
        auto detector = makeDetector();
        detector->startDetection();
        // Stopping one second short proves that the trip does not end early; the step to the check
        // itself then proves that this check ends it.
        advanceTo(check(c.completesAt) - 1);
        ASSERT_TRUE(detector->isTripStarted_());
        ASSERT_TRUE(screen_->trip);
        EXPECT_EQ(eventCount("AutoDetector_stopTrip"), 0);
        advanceTo(check(c.completesAt));
        EXPECT_FALSE(detector->isTripStarted_());
        EXPECT_EQ(eventCount("AutoDetector_stopTrip"), 1);
        EXPECT_FALSE(detector->stopTimer_()->isValid());
        EXPECT_FALSE(detector->stopTime_()) << "the next trip starts its own count";
        EXPECT_DOUBLE_EQ(secondsOf(screen_->trip->tData_->endDate_), check(c.datedAt));
        EXPECT_EQ(screen_->trip->tData_->statusType_, "Completed");
    }
}

// Once the tick has stopped location updates, the remaining stop checks see no movement, so the
// trip runs out through the ordinary slow run instead of being cut off.
TEST_F(StopCheckTest, SwitchingDetectionOffMidTripEndsItThroughTheStopRuleAtItsLastPosition) {
    AppSettingManager::setIsAutoDetect(true);
    Drive drive = tripStarted();
    drive.windows(check(2), 120, {900, 900}).play();
    auto detector = makeDetector();
    // Nothing here calls startDetection: the tick finds the detector through AppCentral and starts
    // it because the setting is on.
    AppCentral::instance().setAutoDetectorObj(detector);
    auto initializer = std::make_shared<DetectionTickInitializer>();
    initializer->setupAutoCallbackTimer();

    // This lies between the ticks at 270 and 300 s and just after stop check 3, so both 900 m
    // windows are already driven when the setting changes.
    advanceTo(282);
    ASSERT_TRUE(detector->isTripStarted_());
    AppSettingManager::setIsAutoDetect(false);
    advanceTo(299);
    EXPECT_TRUE(detector->locUpdateTimer_()->isValid()) << "until the next tick";
    advanceTo(300);
    EXPECT_FALSE(detector->locUpdateTimer_()->isValid());
    EXPECT_TRUE(detector->stopTimer_()->isValid()) << "the recorded trip still gets its stop checks";

    // Checks 4 (the window mean still holds the drive) and then 5 to 8 slow.
    advanceTo(check(8) - 1);
    // Check 4 averages 900, 900 and 0 to 600 m, above the 420 m limit. Check 5 averages 900, 0 and
    // 0 to 300 m and is the first slow one, so check 8 is the fourth.
    EXPECT_TRUE(detector->isTripStarted_());
    advanceTo(check(8) + 5);
    EXPECT_FALSE(detector->isTripStarted_());
    ASSERT_EQ(screen_->completions.size(), 1u);
    // The end position is measured from home and so includes the dash that started the trip, while
    // the recorded 1800 m below are just the two 900 m windows driven after the start.
    EXPECT_NEAR(
        GreatCircle::distance(Drive::kHome, {screen_->completions[0]->latitude_, screen_->completions[0]->longitude_}),
        drive.meters(), 0.01);
    auto trips = storedTrips();
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0]->tData_->statusType_, "Completed");
    EXPECT_DOUBLE_EQ(secondsOf(trips[0]->tData_->endDate_), check(5));
    EXPECT_NEAR(trips[0]->tData_->meters_->doubleValue(), 1800, 0.01);
    EXPECT_NEAR(metersFromHome(trips[0]->destinationPlaceData_), drive.meters(), 0.01);
}

// When completions is 0 there is no trip to date, and endsAt is not looked at.
struct ExpiryCase {
    const char* name;
    bool tripStarts;
    std::vector<double> windows;  // before stop checks 2, 3, ...
    double expireAt;
    int completions;
    double endsAt;
};

// Every location tracker passes an expiry on, so with the user tracker made
// too, one expiry reaches the detector twice.
TEST_F(StopCheckTest, ABackgroundTaskExpiryCompletesTheRecordedTripOnce) {
    const std::vector<ExpiryCase> cases = {
        {"while recording", true, {}, 100, 1, check(1)},
        {"while watching", false, {}, 100, 0, 0},
        {"after a fast check the trip ends at the expiry, not at an older slow check", true, {900}, 170, 1, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        // Without a trip the drive is a single fix at 5 s, which gives the detector a position but
        // no movement to start on.
        Drive drive = c.tripStarts ? tripStarted() : Drive().at(5);
        drive.windows(check(2), 120, c.windows).play();
        auto detector = makeDetector();
        auto userTracker = LocationTracker::create();
        detector->startDetection();
        advanceTo(c.expireAt);
        EXPECT_EQ(detector->isTripStarted_(), c.tripStarts);
        // Expiry needs an open task, so one is begun here and its id is expired directly.
        auto task = BackgroundTaskManager::sharedBackgroundTaskManager()->beginNewBackgroundTask();
        ASSERT_TRUE(UIBackgroundTasks::shared().expire(task));
        advanceTo(c.expireAt + 5);
        EXPECT_FALSE(detector->isTripStarted_());
        // The detector hears the expiry twice, yet one notice is expected: the second arrival must
        // find no recorded trip left to complete.
        EXPECT_EQ(completeNotices_, c.completions);
        if (c.completions) {
            EXPECT_DOUBLE_EQ(secondsOf(screen_->trip->tData_->endDate_), c.endsAt);
        }
    }
}

// The geocoder answers within its time-out, but an expiry can come first.
TEST_F(StopCheckTest, ATripCompletedBeforeItsOriginAddressArrivesDoesNotStayInProgress) {
    // The address takes 25 s, so at 10 s after the start the trip is stored as in progress but the
    // screen has not yet been told of it.
    slowGeocoder(25);
    tripStarted().play();
    auto detector = makeDetector();
    detector->startDetection();
    advanceTo(kTripStart + 10);
    ASSERT_TRUE(detector->isTripStarted_());
    EXPECT_EQ(tripsInProgress(), 1);
    auto task = BackgroundTaskManager::sharedBackgroundTaskManager()->beginNewBackgroundTask();
    ASSERT_TRUE(UIBackgroundTasks::shared().expire(task));
    // Read without advancing the clock: the detector has to give up the trip within the expiry
    // call itself.
    EXPECT_FALSE(detector->isTripStarted_());
    // This goes well past the 25 s, so the late address has arrived and had its chance to revive
    // the trip.
    advanceTo(kTripStart + 120);
    EXPECT_EQ(tripsInProgress(), 0);
    EXPECT_TRUE(storedTrips().empty()) << "it never got a metre, so it is deleted";
    EXPECT_EQ(completeNotices_, 1);
    EXPECT_TRUE(screen_->starts.empty()) << "a completed trip is not shown as started afterwards";
    EXPECT_EQ(AppCentral::instance().getAutoTrackedTrip(), nullptr);
}
}  // namespace
