#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/replay/ReplaySession.h"
#include "app/replay/SampleDrive.h"
#include "app/replay/TripListing.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "store/AppNotifications.h"
#include "store/AppSettingManager.h"
#include "store/TripDataEx.h"
#include "tests/store/StoreFixture.h"
#include "tracking/detection/AutoDetector.h"
#include "trips/screen/TripViewCtrl.h"

namespace {
class SampleDriveReplayTest : public StoreTest {};

// The two drives of the made-up morning, in seconds from its first fix.
struct PlannedDrive {
    double start;
    double end;
    double meters;
};
const PlannedDrive kDrives[] = {{240, 782, 7500}, {2639, 3878, 26000}};

double meters(const TripDataEx& trip) { return trip.tData_->meters_->doubleValue(); }
double secondsFrom(NSDate origin, const OptDate& date) { return date->timeIntervalSinceDate(origin); }
}  // namespace

// The morning gives exactly its two drives, each a completed automatic trip
// whose start lies up to two minutes before the drive began (the start point
// is taken from samples of the minutes before), whose end is the first stop
// check whose mean over the last three 120-s windows is slow (up to three
// windows after arrival), and whose distance follows the road
// within what 10-second sampling and the straight start leg lose or add.
TEST_F(SampleDriveReplayTest, TheMorningGivesItsTwoDrivesAsTrips) {
    const NSDate start = NSDate::date().dateByAddingTimeInterval(60);
    std::vector<std::string> notices;
    UNUserNotificationCenter::currentNotificationCenter().addDeliveryObserver(
        [&notices](const std::shared_ptr<UNNotification>& notice) {
            notices.push_back(notice->request->content().body);
        });
    ReplaySession session;
    session.play(SyntheticFixSource::withFixes(SampleDrive::fixes(start)), ReplayTime::AsRecorded);

    const auto trips = session.recordedTrips();
    ASSERT_EQ(trips.size(), 2u) << (trips.empty() ? "" : TripListing::describe(*trips[0]));
    for (size_t i = 0; i < trips.size(); ++i) {
        SCOPED_TRACE(TripListing::describe(*trips[i]));
        const auto& data = *trips[i]->tData_;
        EXPECT_EQ(data.statusType_, "Completed");
        EXPECT_EQ(data.trip_type_, "AutomaticTrip");
        EXPECT_EQ(data.mileageRate_, "Business");
        EXPECT_NEAR(meters(*trips[i]), kDrives[i].meters, kDrives[i].meters * 0.05);
        EXPECT_GE(secondsFrom(start, data.startDate_), kDrives[i].start - 180);
        EXPECT_LE(secondsFrom(start, data.startDate_), kDrives[i].start + 60);
        EXPECT_GE(secondsFrom(start, data.endDate_), kDrives[i].end - 10);
        EXPECT_LE(secondsFrom(start, data.endDate_), kDrives[i].end + 3 * 120 + 120);
        ASSERT_TRUE(trips[i]->originPlaceData_);
        ASSERT_TRUE(trips[i]->destinationPlaceData_);
        EXPECT_FALSE(trips[i]->destinationPlaceData_->name_.empty()) << "the destination is named at completion";
    }
    // One notice per kept trip.
    int completedNotices = 0;
    for (const auto& body : notices) completedNotices += body.find("trip completed") != std::string::npos;
    EXPECT_EQ(completedNotices, 2);
}

// A receiver's clock that jumps years ahead must not make the replay run for
// years of ticks: the application sleeps through the pause and wakes for the
// next drive, and each morning still gives its trips.
TEST_F(SampleDriveReplayTest, YearsBetweenTwoMorningsCostAFewStepsNotMillionsOfTicks) {
    const NSDate start = NSDate::date().dateByAddingTimeInterval(60);
    const double twentyYears = 20 * 365.25 * 86400;
    auto fixes = SampleDrive::fixes(start);
    const auto later = SampleDrive::fixes(start.dateByAddingTimeInterval(twentyYears));
    const std::size_t perMorning = fixes.size();
    fixes.insert(fixes.end(), later.begin(), later.end());

    ReplaySession session;
    std::size_t steps = 0;
    session.play(SyntheticFixSource::withFixes(fixes), ReplayTime::AsRecorded, ReplaySession::kDefaultTail,
                 [&steps] { ++steps; });

    // Each fix and each tick of the two mornings is a step; twenty years of
    // 30-second ticks would be 21 million.
    EXPECT_LT(steps, 4 * perMorning + 1000);
    const auto trips = session.recordedTrips();
    ASSERT_EQ(trips.size(), 4u);
    for (size_t i = 0; i < trips.size(); ++i) {
        SCOPED_TRACE(TripListing::describe(*trips[i]));
        EXPECT_EQ(trips[i]->tData_->statusType_, "Completed");
        const double offset = i < 2 ? 0 : twentyYears;
        EXPECT_NEAR(secondsFrom(start, trips[i]->tData_->startDate_) - offset, kDrives[i % 2].start, 180);
        EXPECT_NEAR(meters(*trips[i]), kDrives[i % 2].meters, kDrives[i % 2].meters * 0.05);
    }
}

// A replay detects on its own, never through the person's setting: the
// settings file keeps their choice while it detects (so a kill then leaves it
// as they set it), and a switch they make during the replay stands and rules
// from then on.
TEST_F(SampleDriveReplayTest, AReplayDetectsWithoutChangingThePersonsSetting) {
    struct Case {
        const char* name;
        bool before;
        std::optional<bool> switchedDuringReplay;
        bool after;
    };
    const auto stored = [this] {
        return NSUserDefaults(home() / "Library/Preferences/drivlo.settings.json").boolForKey("kAutoDetect");
    };
    for (const Case& c : {Case{"off", false, std::nullopt, false}, Case{"on", true, std::nullopt, true},
                          Case{"switched off meanwhile", true, false, false},
                          Case{"switched on meanwhile", false, true, true}}) {
        SCOPED_TRACE(c.name);
        AppSettingManager::setIsAutoDetect(c.before);
        {
            ReplaySession session;
            const auto detector = session.tripScreen()->autoDetector();
            bool detectingDuringReplay = false;
            bool detectingAtTheEnd = false;
            std::optional<bool> storedWhileDetecting;
            bool switched = false;
            session.play(SyntheticFixSource::withFixes(SampleDrive::fixes(NSDate::date().dateByAddingTimeInterval(60))),
                         ReplayTime::AsRecorded, ReplaySession::kDefaultTail, [&] {
                             auto sampling = detector->locUpdateTimer_();
                             detectingAtTheEnd = sampling && sampling->isValid();
                             detectingDuringReplay |= detectingAtTheEnd;
                             if (detectingAtTheEnd && !storedWhileDetecting) storedWhileDetecting = stored();
                             if (c.switchedDuringReplay && detectingAtTheEnd && !switched) {
                                 // As the settings screen stores the switch.
                                 AppSettingManager::setIsAutoDetect(*c.switchedDuringReplay);
                                 NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
                                 switched = true;
                             }
                         });
            EXPECT_TRUE(detectingDuringReplay);
            EXPECT_EQ(storedWhileDetecting, std::optional<bool>(c.before)) << "a kill now leaves the person's setting";
            EXPECT_EQ(detectingAtTheEnd, c.switchedDuringReplay.value_or(true)) << "once switched, the person's choice rules";
        }
        EXPECT_EQ(AppSettingManager::isAutoDetect(), c.after);
        NSUserDefaults::resetStandardUserDefaults();
        EXPECT_EQ(AppSettingManager::isAutoDetect(), c.after) << "as stored";
    }
}
