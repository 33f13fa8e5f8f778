#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/recordings/RecordedTrack.h"
#include "app/recordings/TrackDrives.h"
#include "app/recordings/TrackFileSupport.h"
#include "app/recordings/TrackMeasures.h"
#include "app/replay/ReplaySession.h"
#include "app/replay/TripListing.h"
#include "platform/location/SyntheticFixSource.h"
#include "store/TripDataEx.h"
#include "tests/store/StoreFixture.h"

namespace {

// The detector's rules as the expectations below rely on them.
constexpr double kStartSpan = 60;        // a start check averages the last three 20-s windows ...
constexpr double kStartMeters = 420;     // ... and starts a drive above 7 m/s, more than 420 m in them
constexpr double kDatedBack = 120;       // the trip is dated two minutes before the check that found it
constexpr double kStopCheck = 120;       // stop checks run every 120 s from that check
constexpr double kCompletion = 360;      // the fourth slow check in a row completes, dated at the first
constexpr double kParkedRadius = 50;     // a parked receiver's jitter stays within this

// The least share of a drive's road its trip counts, by the kind of driving:
// the start leg is one straight line from a sample of the minutes before the
// start check, later road is counted in 10-s chords, and chords of 30 m or
// less (slower than 11 km/h, or a fix one duty cycle old) are lost.
constexpr double kOpenRoad = 0.93;   // mostly fast roads: straight chords and the start leg lose a little
constexpr double kTownRoad = 0.88;   // town streets: stops and slow turns give short chords that are lost
constexpr double kTurnsBack = 0.80;  // the first minutes go out and back: the straight start leg cuts it off
constexpr double kStopAndGo = 0.65;  // creeping in town: 10-s chords count four fifths of the road,
                                     // and the minutes before the late start are one straight leg

// One drive of a recording and the trip it gives.
struct Drive {
    const char* from;  // its part of the recording, UTC; nullptr: all that is played
    const char* to;
    double minShare;
};
constexpr Drive wholeDrive(double minShare) { return {nullptr, nullptr, minShare}; }

struct Recording {
    const char* name;
    std::vector<const char*> files;    // played one after another as one stream
    std::vector<Drive> trips;          // the trips it gives, in order
    const char* playedFrom = nullptr;  // long recordings: only this part is played, UTC
    const char* playedTo = nullptr;
};

const Recording kRecordings[] = {
    {"MunichEverySecond", {"barefoot_x0001-001.json"}, {wholeDrive(kTownRoad)}},
    {"MunichEvery15s", {"barefoot_x0001-015.json"}, {wholeDrive(kTownRoad)}},
    // A two-minute standstill is not a stop: the slow checks never reach four in a row. The loop
    // begins with 540 m out and back, which the start leg counts as the 160 m between its ends.
    {"IstriaShortLoop", {"gpxpy_around-visnjan-with-car.gpx"}, {wholeDrive(kTurnsBack)}},
    // Begins at 92 km/h: the trip is dated before the first fix.
    {"BremenMotorway", {"envirocar_trackData2.geojson"}, {wholeDrive(kOpenRoad)}},
    // Stops of up to 170 s at lights stay within the trip.
    {"ChemnitzVan", {"envirocar_trackData3.geojson"}, {wholeDrive(kTownRoad)}},
    // A stop of 4 min 13 s, shorter than the four slow checks that end a trip: the second drive
    // is taken into the trip of the first, which ends once the car stands after both.
    {"ChemnitzTwoDrivesWithShortStop",
     {"envirocar_trackData9.geojson", "envirocar_trackData8.geojson"},
     {{"2020-03-04 11:50:00", "2020-03-04 12:17:00", kTownRoad}}},
    // The logger repeats its last position every second between updates.
    {"RabatRingRoad", {"twizy_T3_04_22_2021_1.csv"}, {wholeDrive(kOpenRoad)}},
    {"RabatTownAndRingRoad", {"twizy_T1_07_01_2021.csv"}, {wholeDrive(kOpenRoad)}},
    // The first 2.4 min carry no trusted fix, so the drive starts after them.
    {"DelftLongDrive", {"gpsbabel_sbn-v13.gpx"}, {wholeDrive(kOpenRoad)}},
    // A 4.2-min outage in town: three slow checks, then the 1.8-km jump is fast again.
    {"StockholmWithOutage", {"gpsbabel_sbn.gpx"}, {wholeDrive(kStopAndGo)}},
    // Two hours parked with jitter and gaps before the drive, 73 min after it.
    {"LeipzigParkedDriveParked",
     {"gpsbabel_iblue747~csv.gpx"},
     {{"2005-05-01 12:20:00", "2005-05-01 13:50:00", kOpenRoad}}},
    // 83 days long with three days of data: each day is played on its own,
    // the first in two halves. Day one: four highway drives; the logger stops
    // while parked (55 min, then 44 min, then 21 min).
    {"OntarioDayOneFirstHalf",
     {"gpsbabel_dg100.gpx"},
     {{"2020-02-14 18:00:00", "2020-02-14 20:00:00", kOpenRoad},
      {"2020-02-14 20:50:00", "2020-02-14 21:45:00", kOpenRoad}},
     "2020-02-14 18:00:00",
     "2020-02-14 21:45:00"},
    {"OntarioDayOneSecondHalf",
     {"gpsbabel_dg100.gpx"},
     {{"2020-02-14 22:20:00", "2020-02-14 23:10:00", kOpenRoad},
      {"2020-02-14 23:20:00", "2020-02-15 00:20:00", kOpenRoad}},
     "2020-02-14 22:20:00",
     "2020-02-15 01:00:00"},
    // Day two: a 0.9-km shuffle that never covers 420 m in a minute starts nothing.
    {"OntarioDayTwoShuffle", {"gpsbabel_dg100.gpx"}, {}, "2020-02-15 06:00:00", "2020-02-15 23:00:00"},
    // Day three: two legs around a 90-m shuffle, parked 5 min on each side of it.
    {"OntarioDayThreeTwoLegs",
     {"gpsbabel_dg100.gpx"},
     {{"2020-05-08 14:12:00", "2020-05-08 14:29:00", kTownRoad},
      {"2020-05-08 14:33:00", "2020-05-08 14:59:00", kTownRoad}},
     "2020-05-08 12:00:00",
     "2020-05-08 23:00:00"},
    {"Hike", {"gpxpy_korita-zbevnica.gpx"}, {}},
    {"Run", {"togeojson_run_gpxtpx.gpx"}, {}},
    // Bike rides: the start rule knows only speed, and each ride has a minute
    // above 25 km/h; once started, its six-minute means stay above the
    // 12.6 km/h of a slow check until it ends. Each is one trip.
    {"CentralParkBike", {"gpsbabel_bike~gpx.gpx"}, {wholeDrive(kTownRoad)}},
    {"MunichEastBike", {"gpsbabel_garmin-edge-800-output.gpx"}, {wholeDrive(kTownRoad)}},
};

void PrintTo(const Recording& recording, std::ostream* out) { *out << recording.name; }

NSDate utc(const char* text) { return trackTimestamp(text, "yyyy-MM-dd HH:mm:ss", "table"); }

// The fixes the device hands out, in time order.
std::vector<CLLocation> playedFixes(const Recording& recording) {
    std::vector<CLLocation> fixes;
    for (const char* file : recording.files) {
        const auto more = readRecordedTrack(sharedDir() / "tracks" / file);
        fixes.insert(fixes.end(), more.begin(), more.end());
    }
    if (recording.playedFrom) {
        const NSDate from = utc(recording.playedFrom), to = utc(recording.playedTo);
        std::erase_if(fixes, [&](const CLLocation& fix) { return fix.timestamp() < from || to < fix.timestamp(); });
    }
    return fixes;
}

double seconds(NSDate date) { return date.timeIntervalSince1970(); }

class RecordedTracksReplayTest : public StoreTest, public ::testing::WithParamInterface<Recording> {};

}  // namespace

TEST_P(RecordedTracksReplayTest, GivesTheTripsOfItsDrives) {
    const Recording& recording = GetParam();
    const auto source = SyntheticFixSource::withFixes(playedFixes(recording));
    ASSERT_FALSE(source->empty());
    clock().set(seconds(*source->startDate()) - 60);
    ReplaySession session;
    session.play(source, ReplayTime::AsRecorded);

    const auto trips = session.recordedTrips();
    std::string listing;
    for (const auto& trip : trips) listing += TripListing::describe(*trip);
    ASSERT_EQ(trips.size(), recording.trips.size()) << listing;

    const auto fixes = usableFixes(source->fixes());
    ASSERT_TRUE(trips.empty() || !fixes.empty());
    for (std::size_t i = 0; i < trips.size(); ++i) {
        const Drive& expected = recording.trips[i];
        const NSDate from = expected.from ? utc(expected.from) : fixes.front().timestamp();
        const NSDate to = expected.to ? utc(expected.to) : fixes.back().timestamp();
        const DriveSpan drive = driveSpan(fixes, from, to, kParkedRadius);
        const auto fast = firstInstantCovering(fixes, drive.start, drive.end, kStartSpan, kStartMeters);
        ASSERT_TRUE(fast) << "drive " << i << " never goes fast enough to start a trip";

        const auto& data = *trips[i]->tData_;
        ASSERT_TRUE(data.startDate_ && data.endDate_ && data.meters_) << listing;
        const double start = seconds(*data.startDate_), end = seconds(*data.endDate_);
        const double meters = data.meters_->doubleValue();
        char trace[200];
        std::snprintf(trace, sizeof trace,
                      "drive %zu: moving 0..%+.0f s, %.0f m, fast at %+.0f s; trip %+.0f..%+.0f s, %.0f m", i,
                      seconds(drive.end) - seconds(drive.start), drive.meters, seconds(*fast) - seconds(drive.start),
                      start - seconds(drive.start), end - seconds(drive.start), meters);
        SCOPED_TRACE(trace);
        EXPECT_EQ(data.trip_type_, "AutomaticTrip");
        EXPECT_EQ(data.statusType_, "Completed");
        // Found at the first 20-s check after the pulls counted 420 m in a minute: not before the track
        // covers them (a pull may use a fix one 12-s duty cycle old), and within 60 s after (a check
        // period, the age of the fix, and the 10-s chords a winding start counts short).
        EXPECT_GE(start, seconds(*fast) - kDatedBack - 15);
        EXPECT_LE(start, seconds(*fast) - kDatedBack + 60);
        // The end is the first of the slow checks, which run every 120 s from the check that found the drive.
        EXPECT_NEAR(std::remainder(end - start, kStopCheck), 0, 1e-3);
        // That check comes once the last three 120-s windows average 420 m or less: three windows and a
        // check after arriving at the latest, one window early when the drive creeps in before it ends.
        EXPECT_GE(end, seconds(drive.end) - kStopCheck);
        EXPECT_LE(end, seconds(drive.end) + 3 * kStopCheck + kStopCheck);
        EXPECT_GE(meters, expected.minShare * drive.meters);
        // No road the vehicle had not driven by the completion (chords are shorter than the road),
        // from a start that may lie anywhere in the parked radius.
        EXPECT_LE(meters, roadMeters(fixes, drive.start, NSDate::dateWithTimeIntervalSince1970(end + kCompletion)) +
                              kParkedRadius);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, RecordedTracksReplayTest, ::testing::ValuesIn(kRecordings),
                         [](const auto& info) { return std::string(info.param.name); });
