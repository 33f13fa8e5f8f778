/*
 * Checks which of two parameter sets answers the tracking queries and what makes the shared object
 * change between them. The object picks its set from the stored setting when it is created, and
 * afterwards changes only on the notification. The expected values are kept in two constants, and
 * expectAnswers compares all ten against the object.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SystemLog.h"
#include "store/AppSettingManager.h"
#include "tests/tracking/location/TrackingFixture.h"
#include "tracking/location/TrackingNotifications.h"

namespace {
class TrackingParametersTest : public TrackingFixture {
protected:
    static void flipSwitch(bool on) {
        // The order matters: the notification is posted by name alone and carries no value, so the
        // setting must already be stored when it goes out.
        AppSettingManager::setIsCaptureShortTrips(on);
        NSNotificationCenter::defaultCenter().postNotificationName(kCaptureShortDistanceNotification);
    }
};

struct Expected {
    double startVelocity, stopVelocity;
    int startTimer, stopTimer, tstCount, samplingTime, defaultDistance, defaultAccuracy, classifyDistance;
    double deleteTripDistance;
};
// The two sets differ in three values: start velocity 7.0 against 2.5, stop velocity 3.5 against
// 1.5, and delete distance 500 against 200.
constexpr Expected kNormal{7.0, 3.5, 20, 120, 2, 10, 30, 100, 300, 500.0};
constexpr Expected kShort{2.5, 1.5, 20, 120, 2, 10, 30, 100, 300, 200.0};

void expectAnswers(const TrackingParameters& p, const Expected& e) {
    EXPECT_DOUBLE_EQ(p.startVelocity(), e.startVelocity);
    EXPECT_DOUBLE_EQ(p.stopVelocity(), e.stopVelocity);
    EXPECT_EQ(p.startTimer(), e.startTimer);
    EXPECT_EQ(p.stopTimer(), e.stopTimer);
    EXPECT_EQ(p.tstCount(), e.tstCount);
    EXPECT_EQ(p.samplingTime(), e.samplingTime);
    EXPECT_EQ(p.defaultDistance(), e.defaultDistance);
    EXPECT_EQ(p.defaultAccuracy(), e.defaultAccuracy);
    EXPECT_EQ(p.defaultAutoClassifyDistance(), e.classifyDistance);
    EXPECT_DOUBLE_EQ(p.deleteTripDistance(), e.deleteTripDistance);
}
}  // namespace

TEST_F(TrackingParametersTest, WithoutTheSettingTheNormalSetAnswers) {
    auto parameters = TrackingParameters::instance();
    EXPECT_EQ(parameters, TrackingParameters::instance());
    EXPECT_EQ(parameters->selectedParam(), parameters->normalParam());
    expectAnswers(*parameters, kNormal);
}

TEST_F(TrackingParametersTest, TheSwitchSelectsTheShortTripSetAtOnceAndBack) {
    auto parameters = TrackingParameters::instance();
    // The object exists before the switch is flipped, so the new answers must come from its
    // reaction to the notification and not from its creation.
    flipSwitch(true);
    EXPECT_EQ(parameters->selectedParam(), parameters->shortDistParam());
    expectAnswers(*parameters, kShort);
    flipSwitch(false);
    expectAnswers(*parameters, kNormal);
}

TEST_F(TrackingParametersTest, StoringTheSettingAloneChangesNothingUntilTheNotificationOrTheNextLaunch) {
    auto parameters = TrackingParameters::instance();
    AppSettingManager::setIsCaptureShortTrips(true);
    EXPECT_DOUBLE_EQ(parameters->deleteTripDistance(), 500.0);

    // The next launch makes a new shared object, which reads the setting.
    TrackingParameters::resetInstance();
    EXPECT_DOUBLE_EQ(TrackingParameters::instance()->deleteTripDistance(), 200.0);
    // The old object is still held here and has received no notification, so it goes on answering
    // 500 beside the new one.
    EXPECT_DOUBLE_EQ(parameters->deleteTripDistance(), 500.0);
}

TEST_F(TrackingParametersTest, ShowWritesTheTenValues) {
    SystemLog::setEchoToStderr(false);
    SystemLog::startCapture();
    // The shared object may be created while the capture is running, so its creation must not
    // write a line of its own, or the comparison fails.
    TrackingParameters::instance()->shortDistParam()->show();
    SystemLog::stopCapture();
    SystemLog::setEchoToStderr(true);
    // The lines are matched exactly and in order, the spelling Verlocity included. Velocities and
    // the delete distance are written with one decimal, the integer values with none.
    EXPECT_EQ(SystemLog::captured(), (std::vector<std::string>{
                                         "Start Verlocity : 2.5",
                                         "Stop Verlocity : 1.5",
                                         "Start Timer : 20",
                                         "Trip Stop Timer : 120",
                                         "Trip Stop Count : 2",
                                         "Sampling Time : 10",
                                         "Default Distance : 30",
                                         "Default Accuracy : 100",
                                         "Default Auto Classify Distance : 300",
                                         "Delete Trip Distance : 200.0",
                                     }));
}
