#include <gtest/gtest.h>

#include <string>

#include "platform/location/GpxTrackSource.h"
#include "tests/support/TestEnvironment.h"

namespace {

double epoch(const CLLocation& fix) { return fix.timestamp().timeIntervalSince1970(); }

// 2024-03-15 12:00:00 UTC.
constexpr double kNoon = 1710504000;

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

std::string gpxWithPoint(const std::string& point) {
    return R"(<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>)" + point +
           "</trkseg></trk></gpx>";
}

}  // namespace

TEST(GpxTrackSourceTest, Gpx10PointsCarryTimePositionAltitudeSpeedCourseAndPrecision) {
    auto track = GpxTrackSource::fromString(kGpx10);
    EXPECT_EQ(track->version(), "1.0");
    EXPECT_EQ(track->untimedPointCount(), 1u);
    const auto& fixes = track->fixes();
    ASSERT_EQ(fixes.size(), 3u);  // the waypoint and the untimed point are left out

    // In time order, whatever the file's order.
    EXPECT_DOUBLE_EQ(epoch(fixes[0]), kNoon + 0.5);
    EXPECT_DOUBLE_EQ(fixes[0].coordinate().latitude, 45.2);
    EXPECT_DOUBLE_EQ(fixes[0].horizontalAccuracy(), 3 * GpxTrackSource::kMetersPerDop);  // from <pdop>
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
    ASSERT_TRUE(track->startDate() && track->endDate());
    EXPECT_DOUBLE_EQ(track->endDate()->timeIntervalSinceDate(*track->startDate()), 20);
}

TEST(GpxTrackSourceTest, TimesAreReadAsUtcWithFractionsAndOffsets) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"2024-03-15T12:00:00Z", kNoon},
        {"2024-03-15T12:00:00.25Z", kNoon + 0.25},
        {"2024-03-15T12:00:00", kNoon},  // no zone: UTC
        {"2024-03-15T13:30:00+01:30", kNoon},
        {"2024-03-15T06:30:00-0530", kNoon},
        {" 2024-03-15T12:00:00Z\n", kNoon},
        {"2024-02-29T00:00:00Z", kNoon - 15 * 86400 - 12 * 3600},
    };
    for (const auto& c : cases) {
        auto point = std::string(R"(<trkpt lat="1" lon="2"><time>)") + c.text + "</time></trkpt>";
        auto track = GpxTrackSource::fromString(gpxWithPoint(point));
        ASSERT_EQ(track->fixes().size(), 1u) << c.text;
        EXPECT_DOUBLE_EQ(epoch(track->fixes()[0]), c.expected) << c.text;
    }
}

TEST(GpxTrackSourceTest, MalformedTracksGiveAClearError) {
    struct Case {
        std::string text;
        std::string message;  // a part of the error's text
    };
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
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"><time>2024-03-15T12:00:00Z</time><hdop>x</hdop></trkpt>)"),
         "<hdop> \"x\" is not a number"},
        {gpxWithPoint(R"(<trkpt lat="1" lon="2"><time>2024-03-15T12:00:00Z</time><ele>1e999</ele></trkpt>)"),
         "<ele> \"1e999\" is not a number"},
    };
    for (const auto& c : cases) {
        try {
            GpxTrackSource::fromString(c.text);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const GpxError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "got \"" << error.what() << "\" for: " << c.text;
        }
    }
}

TEST(GpxTrackSourceTest, AMissingFileNamesTheFile) {
    try {
        GpxTrackSource::fromFile("/nonexistent/drive.gpx");
        FAIL() << "no error";
    } catch (const GpxError& error) {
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
    for (size_t i = 1; i < fixes.size(); ++i) meters += fixes[i - 1].distanceFromLocation(fixes[i]);
    EXPECT_NEAR(meters, 2733.2, 0.5);
    EXPECT_DOUBLE_EQ(fixes.front().altitude(), 211.15);
    EXPECT_DOUBLE_EQ(fixes.front().horizontalAccuracy(), GpxTrackSource::kDefaultAccuracy);
}
