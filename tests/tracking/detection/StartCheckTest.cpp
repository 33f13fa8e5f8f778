#include "tests/tracking/detection/DetectionFixture.h"

namespace {
class StartCheckTest : public DetectionTest {};

struct StartCase {
    const char* name;
    double firstCheck;            // the start check whose window is the first one moved
    std::vector<double> windows;  // metres per 20-second window from there on
    double startsAt;              // the check that starts the trip; < 0: none
    double originEast;            // where the trip starts, metres east of home
};

// Home is fixed at 5 s; start checks run at 0, 20, 40, ... and every third
// one with a fix stores a ring sample.
TEST_F(StartCheckTest, ATripStartsTwoMinutesBackAtTheOldestSampleOnceTheMeanIsAboveTheStartSpeed) {
    const std::vector<StartCase> cases = {
        {"150 m a window is above 7 m/s", 40, {150, 150, 150}, 80, 300},
        {"140 m a window is exactly 7 m/s and never starts", 40, {140, 140, 140, 140, 140}, -1, 0},
        {"after six parked minutes the ring's oldest sample is home", 400, {150, 150, 150}, 440, 0},
        {"with no ring sample yet, the current fix", 40, {500}, 40, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        Drive drive;
        drive.at(5).windows(c.firstCheck, 20, c.windows).play();
        auto detector = makeDetector();
        detector->startDetection();

        const double lastCheck = c.firstCheck + 20 * (c.windows.size() + 2);
        if (c.startsAt < 0) {
            advanceTo(lastCheck);
            EXPECT_FALSE(detector->isTripStarted_());
            EXPECT_TRUE(storedTrips().empty());
            EXPECT_EQ(eventCount("AutoDetector_startTrip"), 0);
            continue;
        }
        advanceTo(c.startsAt - 1);
        EXPECT_FALSE(detector->isTripStarted_());
        advanceTo(c.startsAt);
        EXPECT_TRUE(detector->isTripStarted_());
        EXPECT_EQ(eventCount("AutoDetector_startTrip"), 1);
        EXPECT_FALSE(detector->startTimer_()->isValid()) << "the stop check takes over";
        EXPECT_TRUE(detector->stopTimer_()->isValid());
        advanceTo(c.startsAt + 1);
        ASSERT_EQ(screen_->starts.size(), 1u);
        ASSERT_TRUE(screen_->trip);
        EXPECT_DOUBLE_EQ(secondsOf(screen_->trip->tData_->startDate_), c.startsAt - 120);
        EXPECT_NEAR(metersFromHome(screen_->trip->originPlaceData_), c.originEast, 0.01);
        EXPECT_EQ(screen_->trip->tData_->statusType_, "Inprogress");
    }
}

TEST_F(StartCheckTest, TheRingSamplesBecomeTheFirstRoutePointsInTimeOrder) {
    Drive drive;
    drive.at(5).windows(400, 20, {150, 150, 150}).play();
    auto detector = makeDetector();
    detector->startDetection();
    advanceTo(441);
    ASSERT_TRUE(screen_->trip);
    auto route = std::make_shared<TripDataDBInterface>()->getTripRouteData(screen_->trip->tData_->t_id_);
    ASSERT_TRUE(route);
    std::vector<double> seconds;
    for (const auto& point : route->locations_) seconds.push_back(secondsOf(point->date_));
    // The oldest sample (taken at 180) was re-dated to the trip's start.
    EXPECT_EQ(seconds, (std::vector<double>{240, 300, 320, 360, 420}));
    ASSERT_EQ(screen_->initialDistances.size(), 1u);
    EXPECT_NEAR(screen_->initialDistances[0], 450, 0.01) << "from home to where the drive was noticed";
}

TEST_F(StartCheckTest, WithoutAnyFixNoTripIsCreated) {
    auto detector = makeDetector();
    EXPECT_FALSE(detector->createNewTrip());
    RunLoop::main().advance(5);
    EXPECT_TRUE(storedTrips().empty());
}
}  // namespace
