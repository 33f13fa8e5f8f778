/*
 * Runs the manually switched tracker through simulated time and checks when it stops, what it
 * stores and what it tells the screen. The driving tests queue a Drive with play(), switch
 * tracking on at second 0 with toggle(), move the clock with advanceTo() and then read the stored
 * trips, events and screen reports. Tracking ends in one of two ways, by a run of slow stop checks
 * 120 s apart or by a second toggle(), and the two date the trip differently.
 */
#include "platform/foundation/DeviceInfoProvider.h"
#include "store/AppSettingManager.h"
#include "store/tables/TripDataTable.h"
#include "tests/tracking/detection/DetectionFixture.h"
#include "tracking/detection/AutoTracker.h"

namespace {
class AutoTrackerTest : public DetectionTest {
protected:
    void SetUp() override {
        DetectionTest::SetUp();
        // The trip starts where the device last knew itself to be: home.
        LocationService::shared().setLastLocation(
            std::make_shared<CLLocation>(SyntheticFixSource::fix(Drive::kHome, 5, at(-60))));
        button_ = std::make_shared<UIBarButtonItem>("", UIBarButtonItemStylePlain, nullptr);
        tracker_ = AutoTracker::initWith(LocationTracker::create());
        tracker_->setDelegate_(screen_);
        tracker_->setAutoTrackingButton(button_);
    }
    void TearDown() override {
        tracker_.reset();
        DetectionTest::TearDown();
    }
    // Stop check n (from 1) of tracking switched on at 0.
    static double check(int n) { return 120.0 * n; }
    // One call serves both ways: it switches tracking on when it is off, and acts as the user's
    // stop when it is on.
    void toggle() { tracker_->startAutoTrack(nullptr); }

    std::shared_ptr<UIBarButtonItem> button_;
    std::shared_ptr<AutoTracker> tracker_;
};

struct StopRuleCase {
    const char* name;
    std::vector<double> windows;  // metres moved before stop checks 1, 2, ...
    int stopsAt;
    // The check whose time becomes the end date, the first of the slow run. In the second case the
    // 900 m at check 2 break the run, checks 3 to 6 are slow, and tracking stops at 720 s with the
    // trip ending at 360 s.
    int datedAt;
    double keptMeters;  // < 0: the trip is deleted as too short
};

TEST_F(AutoTrackerTest, TheStopRuleEndsTrackingAtTheFourthSlowCheckInARow) {
    const std::vector<StopRuleCase> cases = {
        {"slow, slow, slow, slow: a trip that never moved is deleted", {0, 0, 0, 0}, 4, 1, -1},
        // The rule's metres and end date survive until the trip is handed over.
        {"slow, fast, slow, slow, slow, slow: kept with its metres, dated at the third",
         {0, 900, 0, 0, 0, 0},
         6,
         3,
         900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        Drive drive;
        // The fix at 5 s is still at home. Windows of 0 m add no fix, so the second case has just
        // one more, 900 m on at 229.5 s, ahead of check 2 at 240 s.
        drive.at(5).windows(check(1), 120, c.windows).play();
        toggle();
        EXPECT_EQ(button_->imageName(), "auto_track_on");
        // Still on one second earlier, which ties the stop to this very check.
        advanceTo(check(c.stopsAt) - 1);
        ASSERT_TRUE(tracker_->isAutoTrackOn_());
        advanceTo(check(c.stopsAt));
        EXPECT_FALSE(tracker_->isAutoTrackOn_());
        EXPECT_EQ(button_->imageName(), "auto_track_off");
        EXPECT_EQ(eventCount("AutoTracker_.stopTrip"), 1);
        EXPECT_FALSE(tracker_->stopCheckTimer_()->isValid());
        EXPECT_EQ(screen_->trackingSwitches, (std::vector<bool>{true, false}));
        advanceTo(check(c.stopsAt) + 60);
        EXPECT_EQ(completeNotices_, 1);
        EXPECT_EQ(tripsInProgress(), 0);
        auto trips = storedTrips();
        // A deleted trip has posted its completion notice like a kept one, but leaves no row for
        // the checks below.
        if (c.keptMeters < 0) {
            EXPECT_TRUE(trips.empty());
            continue;
        }
        ASSERT_EQ(trips.size(), 1u);
        const auto& data = *trips[0]->tData_;
        EXPECT_NEAR(data.meters_->doubleValue(), c.keptMeters, 0.01);
        EXPECT_DOUBLE_EQ(secondsOf(data.startDate_), 0);
        EXPECT_DOUBLE_EQ(secondsOf(data.endDate_), check(c.datedAt));
        EXPECT_NEAR(metersFromHome(trips[0]->originPlaceData_), 0, 0.01);
        EXPECT_NEAR(metersFromHome(trips[0]->destinationPlaceData_), drive.meters(), 0.01);
        EXPECT_EQ(screen_->completions.size(), 1u);
    }
}

struct QuickStopCase {
    const char* name;
    double geocoderLatency;
};

TEST_F(AutoTrackerTest, StartingAndStoppingWithinTenSecondsDeletesTheTrip) {
    const std::vector<QuickStopCase> cases = {
        {"origin address known", 0},
        {"origin address still pending at the stop", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        slowGeocoder(c.geocoderLatency);
        toggle();
        RunLoop::main().advance(1);
        EXPECT_EQ(storedTrips().size(), 1u) << "the trip exists from the start";
        advanceTo(5);
        toggle();
        EXPECT_FALSE(tracker_->isAutoTrackOn_());
        // Runs well past the geocoder's answer, due about 30 s in, so an address arriving after
        // the stop must not bring the deleted trip back.
        advanceTo(200);
        EXPECT_TRUE(storedTrips().empty());
        EXPECT_EQ(completeNotices_, 1);
        EXPECT_TRUE(screen_->completions.empty());
        EXPECT_EQ(AppCentral::instance().getAutoTrackedTrip(), nullptr);
        EXPECT_EQ(eventCount("AutoTracker_startTrip"), 1);
        EXPECT_EQ(eventCount("AutoTracker_.stopTrip"), 0);
    }
}

struct UserStopCase {
    const char* name;
    std::vector<double> windows;  // metres moved before stop checks 1, 2, ...
    double movedAt;               // then this far on at this second
    double moved;
    double stopAt;  // the user's stop
    double meters;  // of the stored trip
    double endsAt;
};

TEST_F(AutoTrackerTest, AUserStopEndsTheTripThenAndThereWithAllItsMetres) {
    // In the first case 600 m arrive at 109.5 s and 700 m at 169.5 s; the stop at 175 s comes
    // before check 2, yet all 1300 m count. In the second, check 1 was slow, but the trip ends at
    // 295 s, not at 120 s.
    const std::vector<UserStopCase> cases = {
        {"the metres since the last check count", {600}, 169.5, 700, 175, 1300, 175},
        {"a slow check that driving broke does not date the stop", {0, 900}, 289.5, 700, 295, 1600, 295},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        Drive drive;
        drive.at(5).windows(check(1), 120, c.windows).at(c.movedAt, c.moved).play();
        toggle();
        advanceTo(c.stopAt);
        toggle();
        advanceTo(c.stopAt + 60);
        auto trips = storedTrips();
        ASSERT_EQ(trips.size(), 1u);
        EXPECT_NEAR(trips[0]->tData_->meters_->doubleValue(), c.meters, 0.01);
        EXPECT_DOUBLE_EQ(secondsOf(trips[0]->tData_->endDate_), c.endsAt);
        EXPECT_NEAR(metersFromHome(trips[0]->destinationPlaceData_), drive.meters(), 0.01);

        // The next tracking starts from nothing.
        const double restart = c.stopAt + 60;
        toggle();
        advanceTo(restart + check(1));
        // The drive has no fixes left, so metres seen here could only be left over from the
        // finished trip.
        EXPECT_EQ(tracker_->stopAutoTrack_()->auto_detect_meters_(), 0);
        EXPECT_EQ(tracker_->stopAutoTrack_()->acc_auto_detect_meters_(), 0);
    }
}

TEST_F(AutoTrackerTest, OnlyStepsWithAFixOfARecordedTripAreReported) {
    slowGeocoder(25);
    Drive drive;
    // The step at 19.5 s falls while the origin address is pending; those at 39.5 and 59.5 s come
    // after its answer at about 25 s.
    drive.at(5).at(19.5, 100).at(39.5, 100).at(59.5, 100).play();
    toggle();
    advanceTo(24);
    EXPECT_TRUE(screen_->reports.empty()) << "the trip has no origin yet";
    advanceTo(70);
    ASSERT_FALSE(screen_->reports.empty());
    for (const auto& report : screen_->reports) {
        SCOPED_TRACE(secondsOf(report.at));
        EXPECT_TRUE(report.step);
        EXPECT_TRUE(report.tripRecorded);
    }
}

// Notes another screen stored on the trip being tracked survive the
// tracker's periodic save, which writes only what the tracking owns.
TEST_F(AutoTrackerTest, ThePeriodicSaveKeepsWhatOthersStoredOnTheTrip) {
    Drive drive;
    drive.at(5).at(19.5, 100).at(39.5, 100).at(59.5, 100).play();
    toggle();
    advanceTo(30);
    auto trips = storedTrips();
    ASSERT_EQ(trips.size(), 1u);
    const std::string id = trips[0]->tData_->t_id_;
    auto row = TripDataTable().get(id);
    row->notes_ = "Site visit";
    TripDataTable().update(row);
    // Two more fixes, at 39.5 and 59.5 s, keep the trip growing after the note was written, so the
    // tracker has something new to save over the row.
    advanceTo(60);
    EXPECT_EQ(TripDataTable().get(id)->notes_, "Site visit");
}

struct ButtonCase {
    const char* name;
    bool autoDetect;
    const char* systemVersion;
    bool enabled;
    bool hidden;
};

TEST_F(AutoTrackerTest, TheButtonStandsAsideWhileDetectionIsOn) {
    const std::vector<ButtonCase> cases = {
        {"detection on", true, "17.0", false, true},
        {"detection off", false, "17.0", true, false},
        {"detection on before system 16: invisible but not hidden", true, "15.4", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettingManager::setIsAutoDetect(c.autoDetect);
        DeviceInfoProvider::setCurrent(
            DeviceInfoProvider{"iPhone15,3", DeviceInfoProvider::Idiom::Phone, c.systemVersion});
        // The cases share one button, and the first hides it, so the third could not show that the
        // tracker leaves it unhidden without this reset. The tint is not reset: the second case
        // also shows that the clear colour is taken off again.
        button_->setHidden(false);
        tracker_->updateAutoTrackingButton();
        EXPECT_EQ(button_->isEnabled(), c.enabled);
        EXPECT_EQ(button_->isHidden(), c.hidden);
        if (c.autoDetect)
            EXPECT_TRUE(button_->tintColor() && button_->tintColor()->isEqual(UIColor::clearColor()));
        else
            EXPECT_FALSE(button_->tintColor());
        EXPECT_EQ(button_->imageName(), "auto_track_off");
    }
}
}  // namespace
