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

// A replay switches detection on for its own run: afterwards the setting is
// what the user had, and a switch the user made during the replay stands.
TEST_F(SampleDriveReplayTest, AReplayLeavesTheUsersDetectionSettingAsItWas) {
    struct Case {
        const char* name;
        bool before;
        std::optional<bool> switchedDuringReplay;
        bool after;
    };
    for (const Case& c : {Case{"off", false, std::nullopt, false}, Case{"on", true, std::nullopt, true},
                          Case{"switched off meanwhile", true, false, false}}) {
        SCOPED_TRACE(c.name);
        AppSettingManager::setIsAutoDetect(c.before);
        {
            ReplaySession session;
            bool detectingDuringReplay = false;
            session.play(SyntheticFixSource::withFixes(SampleDrive::fixes(NSDate::date().dateByAddingTimeInterval(60))),
                         ReplayTime::AsRecorded, ReplaySession::kDefaultTail, [&] {
                             detectingDuringReplay |= AppSettingManager::isAutoDetect();
                             if (c.switchedDuringReplay && AppSettingManager::isAutoDetect() != *c.switchedDuringReplay) {
                                 // As the settings screen stores the switch.
                                 AppSettingManager::setIsAutoDetect(*c.switchedDuringReplay);
                                 NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
                             }
                         });
            EXPECT_TRUE(detectingDuringReplay);
        }
        EXPECT_EQ(AppSettingManager::isAutoDetect(), c.after);
        NSUserDefaults::resetStandardUserDefaults();
        EXPECT_EQ(AppSettingManager::isAutoDetect(), c.after) << "as stored";
    }
}
