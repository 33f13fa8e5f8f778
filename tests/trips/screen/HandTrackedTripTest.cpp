#include "platform/location/GreatCircle.h"
#include "platform/location/LocationService.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationItem.h"
#include "shell/popups/ZVAlertView.h"
#include "store/AppCentral.h"
#include "store/AppNotifications.h"
#include "tests/tracking/detection/TrackingServicesReset.h"
#include "tests/trips/screen/TripScreenFixture.h"
#include "tracking/detection/AutoDetector.h"
#include "tracking/detection/AutoTracker.h"
#include "tracking/detection/DetectionTickInitializer.h"

namespace {
constexpr CLLocationCoordinate2D kHome{45.2735, 13.7142};
constexpr double kDriveStart = 60, kDriveEnd = 660, kSpeed = 15;  // seconds from the test's start; m/s

// The trip screen with the location start-up and its 30-second tick, on a
// fresh simulated device: the application as launch leaves it.
class HandTrackedTripTest : public TripScreenTest {
protected:
    void SetUp() override {
        TripScreenTest::SetUp();
        resetTrackingServices();
        AppSettingManager::setIsAutoDetect(false);
        LocationService::shared().setLastLocation(
            std::make_shared<CLLocation>(SyntheticFixSource::fix(kHome, 5, at(0))));
        // Parked at home, a drive east at 15 m/s, parked again.
        std::vector<CLLocation> fixes;
        for (double t = 0; t <= 1200; t += 5) {
            const double moving = std::clamp(t, kDriveStart, kDriveEnd) - kDriveStart;
            fixes.push_back(SyntheticFixSource::fix(GreatCircle::destination(kHome, 90, moving * kSpeed), 5, at(t)));
        }
        LocationService::shared().setSource(SyntheticFixSource::withFixes(fixes), ReplayTime::AsRecorded);
        screen_ = showTripScreen();
        tick_ = std::make_shared<DetectionTickInitializer>();
        tick_->setupLocationManager();
        tick_->setupAutoCallbackTimer();
    }
    void TearDown() override {
        tick_.reset();
        screen_.reset();
        resetTrackingServices();
        TripScreenTest::TearDown();
    }
    static NSDate at(double seconds) { return NSDate::dateWithTimeIntervalSince1970(kStartTime + seconds); }
    static double secondsOf(const OptDate& date) { return date ? date->timeIntervalSince1970() - kStartTime : -1e9; }
    static void runUntil(double seconds) { RunLoop::main().advance(at(seconds).timeIntervalSinceNow()); }

    std::shared_ptr<UIBarButtonItem> trackButton() const { return screen_->navigationItem()->leftBarButtonItem(); }
    // Taps the bar button and answers its question with "Ok"; the question's
    // text. `confirmedAt_` is when "Ok" was tapped.
    std::string tapTrackButtonAndConfirm() {
        // As drawing the screen lays its bar out: the button lies in the window.
        nav()->navigationBar()->setNeedsLayout();
        window()->layoutIfNeeded();
        screen::tap(trackButton()->customView());
        auto alerts = screen::onScreen<ZVAlertView>();
        if (alerts.size() != 1) return "no question";
        const std::string question = alerts.front()->messageLabel()->text();
        confirmedAt_ = Clock::current().now() - kStartTime;
        screen::tap(alerts.front()->okButton());
        return question;
    }
    // As the settings screen stores the switch.
    static void switchDetection(bool on) {
        AppSettingManager::setIsAutoDetect(on);
        NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
    }
    bool detectorWatching() const {
        auto timer = screen_->autoDetector()->startTimer_();
        return timer && timer->isValid();
    }

    std::shared_ptr<TripViewCtrl> screen_;
    std::shared_ptr<DetectionTickInitializer> tick_;
    double confirmedAt_ = -1;
};
}  // namespace

// The user starts a trip by hand and switches automatic detection on while it
// records: the trip keeps recording with its stop button on screen, detection
// waits for its end, and the trip is the one the user started and stopped,
// with the whole drive's distance. Detection starts at the next tick after.
TEST_F(HandTrackedTripTest, DetectionSwitchedOnWhileAHandStartedTripRecordsWaitsForItsEnd) {
    EXPECT_EQ(tapTrackButtonAndConfirm(), "Do you want to turn on Automatic Tracking?");
    const double started = confirmedAt_;
    ASSERT_TRUE(screen_->autoTracker()->isAutoTrackOn_());

    runUntil(180);
    switchDetection(true);
    for (double t = 200; t <= 700; t += 100) {
        SCOPED_TRACE(t);
        runUntil(t);
        EXPECT_FALSE(trackButton()->isHidden());
        EXPECT_TRUE(trackButton()->isEnabled());
        EXPECT_EQ(trackButton()->imageName(), AutoTracker::kImageOn);
        EXPECT_FALSE(detectorWatching());
        EXPECT_FALSE(screen_->autoDetector()->isTripStarted_());
    }
    screen::render("recording");

    EXPECT_EQ(tapTrackButtonAndConfirm(), "Do you want to turn off Automatic Tracking?");
    const double stopped = confirmedAt_;
    EXPECT_FALSE(screen_->autoTracker()->isAutoTrackOn_());
    EXPECT_FALSE(trackButton()->isEnabled()) << "detection is on and no trip is tracked by hand";
    runUntil(stopped + 60);

    const auto trips = TripDataDBInterface().getAll();
    ASSERT_EQ(trips.size(), 1u);
    const auto& trip = *trips.front()->tData_;
    EXPECT_EQ(trip.statusType_, "Completed");
    EXPECT_DOUBLE_EQ(secondsOf(trip.startDate_), started);
    EXPECT_DOUBLE_EQ(secondsOf(trip.endDate_), stopped);
    const double driven = (kDriveEnd - kDriveStart) * kSpeed;
    EXPECT_NEAR(trip.meters_->doubleValue(), driven, driven * 0.05);
    EXPECT_TRUE(detectorWatching()) << "detection started once the hand-started trip ended";
    EXPECT_FALSE(AppCentral::instance().isUserTrackingOn());
}
