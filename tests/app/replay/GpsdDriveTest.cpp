/*
 * Writes part of the sample drive out as an NMEA log, serves it through GpsFake and collects what
 * GpsdFeed reads back. Those received fixes, not the original ones, are then replayed through a
 * ReplaySession. Whatever the trip to gpsd and back loses or rounds therefore counts in the
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "app/replay/ReplaySession.h"
#include "app/replay/SampleDrive.h"
#include "app/replay/TripListing.h"
#include "platform/location/GpsdFeed.h"
#include "platform/location/SyntheticFixSource.h"
#include "store/TripDataEx.h"
#include "tests/platform/location/GpsFake.h"
#include "tests/store/StoreFixture.h"

namespace {
class GpsdDriveTest : public StoreTest {};
}  // namespace

// The made-up morning's first drive and the stop after it, sent by a receiver
// through a real gpsd, become one completed trip, as the recorded fixes do.
TEST_F(GpsdDriveTest, ADriveReadFromGpsdBecomesATrip) {
    const NSDate start = NSDate::date().dateByAddingTimeInterval(60);
    std::vector<GpsFake::Point> points;
    for (const auto& fix : SampleDrive::fixes(start)) {
        double t = fix.timestamp().timeIntervalSinceDate(start);
        // The first drive ends at about 782 s and the second starts at about 2639 s, so this cut
        // keeps a long stop and leaves out the second trip.
        if (t > 1500) break;
        if (static_cast<long>(t) % 5 != 0) continue;  // a fix every 5 seconds keeps the log short
        // A negative speed or course means unknown in a CLLocation, so it is sent as 0.
        points.push_back({fix.coordinate().latitude, fix.coordinate().longitude, fix.timestamp().timeIntervalSince1970(),
                          std::max(0.0, fix.speed()), std::max(0.0, fix.course())});
    }
    ASSERT_GT(points.size(), 200u);
    auto log = home() / "morning.nmea";
    std::ofstream(log, std::ios::binary) << GpsFake::nmeaLog(points);
    GpsFake gpsd(log, 0.002);
    ASSERT_TRUE(gpsd.running());

    FeedRecorder recorder;
    GpsdFeed feed("127.0.0.1", std::to_string(gpsd.port()), recorder.handlers());
    feed.start();
    // One fix may go missing on the way; the check after stop() allows the same.
    auto fixes = recorder.waitForFixes(points.size() - 1, 60);
    feed.stop();
    ASSERT_GE(fixes.size(), points.size() - 1) << testing::PrintToString(recorder.failures());

    ReplaySession session;
    session.play(SyntheticFixSource::withFixes(fixes), ReplayTime::AsRecorded);
    const auto trips = session.recordedTrips();
    ASSERT_EQ(trips.size(), 1u);
    SCOPED_TRACE(TripListing::describe(*trips[0]));
    EXPECT_EQ(trips[0]->tData_->statusType_, "Completed");
    // Six percent of 7500 m is 450 m, so 7050 to 7950 m passes.
    EXPECT_NEAR(trips[0]->tData_->meters_->doubleValue(), 7500, 7500 * 0.06);
}
