/*
 * Checks how GPX text becomes a time-ordered list of fixes, and which input is refused, skipped or
 * merely counted. Small documents, whole or built by the helpers around a single point or a list
 * of times, go through GpxTrackSource::fromString, and the results are compared with seconds
 * counted from one fixed noon. Errors in the text raise GpxError with a message naming the point
 * or value, whereas points without a time or with an odd one leave the rest of the track usable.
 * The last tests read from disk: a missing file, then a recorded drive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/location/GpxTrackSource.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Plain seconds since 1970 let the tests compare times by arithmetic on kNoon.
double epoch(const CLLocation& fix) { return fix.timestamp().timeIntervalSince1970(); }

// 2024-03-15 12:00:00 UTC.
constexpr double kNoon = 1710504000;

// The track points are out of time order: the first is at 12:00:01 and the second at 12:00:00.5.
// The third, 14:00:02 at +02:00, is 12:00:02 UTC. The times in the header and the waypoint lie
// outside the track and would add fixes if they were picked up.
const char* kGpx10 = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.0" creator="test" xmlns="http://www.topografix.com/GPX/1/0">
  <time>1970-01-01T00:00:00Z</time>
  <wpt lat="1" lon="1"><time>2024-03-15T11:00:00Z</time></wpt>
  <trk><trkseg>
    <trkpt lat="45.1" lon="13.9"><ele>12.5</ele><time>2024-03-15T12:00:01Z</time>
      <course>90.5</course><speed>13.4</speed><fix>3d</fix><hdop>1.2</hdop><vdop>2</vdop></trkpt>
    <trkpt lat="45.2" lon="13.8"><time>2024-03-15T12:00:00.500Z</time><pdop>3</pdop></trkpt>
    <trkpt lat="-45.3" lon="-13.7"><time>2024-03-15T14:00:02+02:00</time><fix>none</fix><hdop>2</hdop></trkpt>
    <trkpt lat="45.4" lon="13.6"><ele>3</ele></trkpt>
  </trkseg></trk>
</gpx>)";

// The three track points are spread over two segments and a second track, ten seconds apart. The
// route point at 12:00:05 would land between the first two if routes were read, and the extension
// holds elements of a foreign namespace inside a point.
const char* kGpx11 = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"
     xmlns:gpxtpx="http://www.garmin.com/xmlschemas/TrackPointExtension/v1">
  <metadata><time>2024-01-01T00:00:00Z</time></metadata>
  <rte><rtept lat="2" lon="2"><time>2024-03-15T12:00:05Z</time></rtept></rte>
  <trk>
    <trkseg>
      <trkpt lat="45.27" lon="13.71"><time>2024-03-15T12:00:00Z</time>
        <extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>120</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions>
      </trkpt>
    </trkseg>
    <trkseg>
      <trkpt lat="45.28" lon="13.72"><time>2024-03-15T12:00:10Z</time></trkpt>
    </trkseg>
  </trk>
  <trk><trkseg><trkpt lat="45.29" lon="13.73"><time>2024-03-15T12:00:20Z</time></trkpt></trkseg></trk>
</gpx>)";

// The text goes in unescaped and may hold several points or malformed ones, which the error cases
// rely on.
std::string gpxWithPoint(const std::string& point) {
    return R"(<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>)" + point +
           "</trkseg></trk></gpx>";
}

std::string timedPoint(const std::string& time) {
    return R"(<trkpt lat="1" lon="2"><time>)" + time + "</time></trkpt>";
}

// Points keep the order of the list, so entry N of the list is "track point N" in messages.
std::string trackOfTimes(const std::vector<std::string>& times) {
    std::string points;
    for (const auto& time : times) points += timedPoint(time);
    return gpxWithPoint(points);
}

}  // namespace

TEST(GpxTrackSourceTest, Gpx10PointsCarryTimePositionAltitudeSpeedCourseAndPrecision) {
    auto track = GpxTrackSource::fromString(kGpx10);
    EXPECT_EQ(track->version(), "1.0");
    // A point without a time is counted here instead of raising an error, as long as other points
    // have one.
    EXPECT_EQ(track->untimedPointCount(), 1u);
    const auto& fixes = track->fixes();
    ASSERT_EQ(fixes.size(), 3u);  // the waypoint and the untimed point are left out

    // In time order, whatever the file's order.
    EXPECT_DOUBLE_EQ(epoch(fixes[0]), kNoon + 0.5);
    EXPECT_DOUBLE_EQ(fixes[0].coordinate().latitude, 45.2);
    EXPECT_DOUBLE_EQ(fixes[0].horizontalAccuracy(), 3 * GpxTrackSource::kMetersPerDop);  // from <pdop>
    // The point has no speed element, and -1 marks the value as unknown; 0 would mean standing
    // still.
    EXPECT_DOUBLE_EQ(fixes[0].speed(), -1);

    EXPECT_DOUBLE_EQ(epoch(fixes[1]), kNoon + 1);
    EXPECT_DOUBLE_EQ(fixes[1].coordinate().longitude, 13.9);
    EXPECT_DOUBLE_EQ(fixes[1].altitude(), 12.5);
    EXPECT_DOUBLE_EQ(fixes[1].course(), 90.5);
    EXPECT_DOUBLE_EQ(fixes[1].speed(), 13.4);
    EXPECT_DOUBLE_EQ(fixes[1].horizontalAccuracy(), 1.2 * GpxTrackSource::kMetersPerDop);  // <hdop> before <pdop>
    EXPECT_DOUBLE_EQ(fixes[1].verticalAccuracy(), 2 * GpxTrackSource::kMetersPerDop);

    // "+02:00" is two hours ahead of UTC; a point without a fix is invalid.
    EXPECT_DOUBLE_EQ(epoch(fixes[2]), kNoon + 2);
    EXPECT_DOUBLE_EQ(fixes[2].coordinate().latitude, -45.3);
    // The point does carry an hdop of 2, but its fix of "none" outweighs that and makes the
    // accuracy negative.
    EXPECT_LT(fixes[2].horizontalAccuracy(), 0);
}

TEST(GpxTrackSourceTest, Gpx11TrackPointsOfEverySegmentWithTheDefaultPrecision) {
    auto track = GpxTrackSource::fromString(kGpx11);
    EXPECT_EQ(track->version(), "1.1");
    const auto& fixes = track->fixes();
    ASSERT_EQ(fixes.size(), 3u);  // route points are not part of the track
    for (size_t i = 0; i < fixes.size(); ++i) {
        EXPECT_DOUBLE_EQ(epoch(fixes[i]), kNoon + 10.0 * i);
        EXPECT_DOUBLE_EQ(fixes[i].horizontalAccuracy(), GpxTrackSource::kDefaultAccuracy);
        EXPECT_GT(fixes[i].horizontalAccuracy(), 0);
        EXPECT_LT(fixes[i].horizontalAccuracy(), 100);  // fixes the trackers accept
    }
    EXPECT_DOUBLE_EQ(fixes[2].coordinate().latitude, 45.29);
    // Both dates must exist before the next line dereferences them.
    ASSERT_TRUE(track->startDate() && track->endDate());
    EXPECT_DOUBLE_EQ(track->endDate()->timeIntervalSinceDate(*track->startDate()), 20);
}

TEST(GpxTrackSourceTest, TimesAreReadAsUtcWithFractionsAndOffsets) {
    struct Case {
        std::string text;
        double expected;
    };
    // Offsets are taken away from the local time: 13:30 at +01:30 and 06:30 at -0530 are both
    // 12:00 UTC. The leap day's midnight lies 15 days and 12 hours before noon on 15 March. The
    // last two cases are the first and last seconds that four-digit years can express.
    const Case cases[] = {
        // White space around a date does not count towards its length.
        {std::string(200, ' ') + "2024-03-15T12:00:00Z" + std::string(200, '\n'), kNoon},
        {"2024-03-15T12:00:00Z", kNoon},
        {"2024-03-15T12:00:00.25Z", kNoon + 0.25},
        {"2024-03-15T12:00:00", kNoon},  // no zone: UTC
        {"2024-03-15T13:30:00+01:30", kNoon},
        {"2024-03-15T06:30:00-0530", kNoon},
        {" 2024-03-15T12:00:00Z\n", kNoon},
        {"2024-02-29T00:00:00Z", kNoon - 15 * 86400 - 12 * 3600},
        {"2024-03-15T12:00:00.123456789+00:00", kNoon + 0.123456789},
        {"0001-01-01T00:00:00Z", -62135596800},
        {"9999-12-31T23:59:59Z", 253402300799},
    };
    for (const auto& c : cases) {
        auto point = R"(<trkpt lat="1" lon="2"><time>)" + c.text + "</time></trkpt>";
        auto track = GpxTrackSource::fromString(gpxWithPoint(point));
        ASSERT_EQ(track->fixes().size(), 1u) << c.text;
        // Near 1.7e9 neighbouring doubles are about 2.4e-7 apart and this comparison allows four
        // such steps, so a fraction is checked to roughly a microsecond.
        EXPECT_DOUBLE_EQ(epoch(track->fixes()[0]), c.expected) << c.text;
    }
}

TEST(GpxTrackSourceTest, MalformedTracksGiveAClearError) {
    struct Case {
        std::string text;
        std::string message;  // a part of the error's text
    };
    // Coordinates are checked even on points without a time: lat "91" gives the coordinate error,
    // not the one about missing times. Points are numbered from 1. The 50021 characters are 20 up
    // to the decimal point, 50000 digits and the Z. Long values are cut short when quoted, so a
    // message stays readable. "2024-02-30" has the right shape but is no real day, and "1e999" is
    // too large for a double.
    const Case cases[] = {
        {"", "not well-formed XML"},
        {"<gpx version=\"1.1\"><trk><trkseg>", "not well-formed XML"},
        {"<kml version=\"1.1\"/>", "not a GPX file (root element <kml>)"},
        {"<gpx version=\"2.0\"/>", "unsupported GPX version \"2.0\""},
        {"<gpx/>", "unsupported GPX version \"\""},
        {"<gpx version=\"1.1\"/>", "has no track points with a time"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"/>)"), "has no track points with a time"},
        {gpxWithPoint(R"(<trkpt lon="2"><time>2024-03-15T12:00:00Z</time></trkpt>)"), "track point 1: has no lat"},
        {gpxWithPoint(R"(<trkpt lat="abc" lon="2"/>)"), "track point 1: lat \"abc\" is not a valid coordinate"},
        {gpxWithPoint(R"(<trkpt lat="91" lon="2"/>)"), "lat \"91\" is not a valid coordinate"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="180.1"/>)"), "lon \"180.1\" is not a valid coordinate"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="nan"/>)"), "lon \"nan\" is not a valid coordinate"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"><time>2024-03-15T12:00:00Z</time></trkpt>)"
                      R"(<trkpt lat="1" lon="2"><time>yesterday</time></trkpt>)"),
         "track point 2: <time> \"yesterday\" is not a UTC date"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"><time>2024-02-30T12:00:00Z</time></trkpt>)"), "is not a UTC date"},
        {gpxWithPoint(timedPoint("2024-03-15T12:00:00.Z")), "is not a UTC date"},
        {gpxWithPoint(timedPoint("2024-03-15T12:00:00Zulu")), "is not a UTC date"},
        {gpxWithPoint(timedPoint("2024-03-15T12:00:00+1")), "is not a UTC date"},
        {gpxWithPoint(timedPoint("2024-03-15T12:00:00+24:00")), "is not a UTC date"},
        {gpxWithPoint(timedPoint("2024-3-15T12:00:00Z")), "is not a UTC date"},
        {gpxWithPoint(timedPoint("2024-03-15 12:00:00Z")), "is not a UTC date"},
        {gpxWithPoint(timedPoint("2024-03-15T24:00:00Z")), "is not a UTC date"},
        {gpxWithPoint(timedPoint("+024-03-15T12:00:00Z")), "is not a UTC date"},
        // A time this long once overflowed the stack of a backtracking parser.
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"><time>2024-03-15T12:00:00.)" + std::string(50000, '1') +
                      "Z</time></trkpt>"),
         "track point 1: <time> of 50021 characters is longer than any date"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"><time>2024-03-15T12:00:00Z</time><ele>)" + std::string(5000, '9') +
                      "x</ele></trkpt>"),
         "<ele> \"999999999999999999999999999999999999999999999999999999999999...\" is not a number"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"><time>2024-03-15T12:00:00Z</time><hdop>x</hdop></trkpt>)"),
         "<hdop> \"x\" is not a number"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"><time>2024-03-15T12:00:00Z</time><ele>1e999</ele></trkpt>)"),
         "<ele> \"1e999\" is not a number"},
    };
    for (const auto& c : cases) {
        try {
            GpxTrackSource::fromString(c.text);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const GpxError& error) {
            // Only a part is compared, since the message may begin with the source or the point's
            // number.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "got \"" << error.what() << "\" for: " << c.text;
        }
    }
}

// A receiver whose clock jumped writes a point years away from its neighbours;
// replayed, it would become a trip's start or end.
TEST(GpxTrackSourceTest, APointADayAwayFromBothNeighboursIsSkippedAndReported) {
    struct Case {
        const char* what;
        std::vector<std::string> times;
        std::vector<double> kept;         // seconds after noon
        std::vector<std::string> skipped;  // "track point N" of each skipped point
    };
    // A prefix without seconds or zone: adding "20Z" gives 2024-03-15T12:00:20Z, listed in "kept"
    // as 20.
    const std::string noon = "2024-03-15T12:00:";
    // A point is dropped only when it is more than a day from its neighbours on both sides, so a
    // gap between two tracks costs nothing: the points at its edges each have a close neighbour.
    // An odd point at either end has one neighbour and is still dropped. Exactly 86400 seconds is
    // not yet more than a day. With just two points both stay, here 631152000 seconds or 7305 days
    // apart.
    const Case cases[] = {
        {"a point twenty years late between two others",
         {noon + "00Z", "2044-03-15T12:00:10Z", noon + "20Z"}, {0, 20}, {"track point 2"}},
        {"the first and last points at the ends of the calendar",
         {"0001-01-01T00:00:00Z", noon + "00Z", noon + "10Z", "9999-12-31T23:59:59Z"}, {0, 10},
         {"track point 1", "track point 4"}},
        {"a point a day and a second early",
         {noon + "00Z", "2024-03-14T11:59:59Z", noon + "02Z", noon + "03Z"}, {0, 2, 3}, {"track point 2"}},
        {"a point exactly a day away on one side is kept",
         {noon + "00Z", "2024-03-16T12:00:00Z", "2024-03-16T12:00:01Z"}, {0, 86400, 86401}, {}},
        {"two tracks a week apart are both kept",
         {noon + "00Z", noon + "10Z", "2024-03-22T12:00:00Z", "2024-03-22T12:00:10Z"}, {0, 10, 7 * 86400,
                                                                                       7 * 86400 + 10}, {}},
        {"two points cannot tell which one is odd",
         {noon + "00Z", "2044-03-15T12:00:00Z"}, {0, 631152000}, {}},
    };
    for (const auto& c : cases) {
        auto track = GpxTrackSource::fromString(trackOfTimes(c.times));
        std::vector<double> kept;
        for (const auto& fix : track->fixes()) kept.push_back(epoch(fix) - kNoon);
        // The kept times are whole seconds, which doubles hold exactly, so plain equality works.
        EXPECT_EQ(kept, c.kept) << c.what;
        // Stops here on a wrong count, because the loop below indexes both lists together.
        ASSERT_EQ(track->skippedPoints().size(), c.skipped.size()) << c.what;
        for (size_t i = 0; i < c.skipped.size(); ++i) {
            const auto& line = track->skippedPoints()[i];
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Text without a file is called "GPX text" in the message.
            EXPECT_EQ(line.rfind("GPX text: " + c.skipped[i] + ": <time> \"", 0), 0u) << line;
            EXPECT_NE(line.find("is more than a day from the points before and after it"), std::string::npos) << line;
        }
    }
}

TEST(GpxTrackSourceTest, AMissingFileNamesTheFile) {
    try {
        GpxTrackSource::fromFile("/nonexistent/drive.gpx");
        FAIL() << "no error";
    } catch (const GpxError& error) {
        // The whole message is compared: for a file, its path stands at the front.
        EXPECT_EQ(std::string(error.what()), "/nonexistent/drive.gpx: cannot be read");
    }
}

// A 2.7-km loop by car, recorded by a hand-held receiver that writes no precision.
TEST(GpxTrackSourceTest, ReadsARealRecording) {
    auto track = GpxTrackSource::fromFile(sharedDir() / "tracks/gpxpy_around-visnjan-with-car.gpx");
    EXPECT_EQ(track->version(), "1.1");
    EXPECT_EQ(track->untimedPointCount(), 0u);
    const auto& fixes = track->fixes();
    ASSERT_EQ(fixes.size(), 104u);
    EXPECT_DOUBLE_EQ(epoch(fixes.front()), 1608272150);  // 2020-12-18 06:15:50 UTC
    EXPECT_DOUBLE_EQ(track->endDate()->timeIntervalSinceDate(*track->startDate()), 514);
    double meters = 0;
    // Sums the 103 legs between 104 fixes. Starting at 1 gives every leg a fix before it. A lost,
    // doubled or misplaced point would usually shift the total by more than the half metre
    // allowed.
    for (size_t i = 1; i < fixes.size(); ++i) meters += fixes[i - 1].distanceFromLocation(fixes[i]);
    EXPECT_NEAR(meters, 2733.2, 0.5);
    EXPECT_DOUBLE_EQ(fixes.front().altitude(), 211.15);
    EXPECT_DOUBLE_EQ(fixes.front().horizontalAccuracy(), GpxTrackSource::kDefaultAccuracy);
}
