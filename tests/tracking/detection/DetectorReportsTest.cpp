#include <map>

#include "tests/tracking/detection/DetectionFixture.h"

namespace {
class DetectorReportsTest : public DetectionTest {};

struct ReportCase {
    const char* name;
    double geocoderLatency;
    double restartAt;  // detection stopped and started again mid-trip; < 0: never
};

// The trip screen extends the recorded trip with every step it hears of; a
// step with no fix, or one before the trip is recorded, has nothing to extend.
TEST_F(DetectorReportsTest, OnlyStepsWithAFixOfARecordedTripAreReported) {
    const std::vector<ReportCase> cases = {
        {"origin address still pending", 25, -1},
        {"no fix since a restart", 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        slowGeocoder(c.geocoderLatency);
        tripStarted().windows(kTripStart + 120, 120, {900}).play();
        auto detector = makeDetector();
        detector->startDetection();
        if (c.restartAt >= 0) {
            advanceTo(c.restartAt);
            detector->stop();
            detector->startDetection();
        }
        advanceTo(200);
        ASSERT_EQ(screen_->starts.size(), 1u);
        EXPECT_DOUBLE_EQ(secondsOf(screen_->starts[0]), kTripStart + c.geocoderLatency);
        ASSERT_FALSE(screen_->reports.empty());
        for (const auto& report : screen_->reports) {
            SCOPED_TRACE(secondsOf(report.at));
            EXPECT_TRUE(report.step);
            EXPECT_TRUE(report.tripRecorded);
            EXPECT_GE(report.at, screen_->starts[0]);
        }
    }
}

TEST_F(DetectorReportsTest, EachStepCarriesTheTripMetresSoFar) {
    // Stop windows of 900 and 600 m end at the checks at 160 and 280.
    tripStarted().windows(kTripStart + 120, 120, {900, 600}).play();
    auto detector = makeDetector();
    detector->startDetection();
    advanceTo(300);
    std::map<double, double> metres;  // second -> metres so far
    for (const auto& report : screen_->reports) metres[secondsOf(report.at)] = report.step->acc_distance_;
    EXPECT_EQ(metres.begin()->first, kTripStart + 10) << "the first pull after the start";
    EXPECT_NEAR(metres[150], 0, 1e-6);
    EXPECT_NEAR(metres[170], 900, 1e-6);
    EXPECT_NEAR(metres[290], 1500, 1e-6);
}
}  // namespace
