/*
 * Tests the track readers from two sides. Whole recordings go through readRecordedTrack and are
 * compared with the values in kFiles, while the short faulty texts in kBadInputs go straight to a
 * reader's parse function and must end in a TrackFileError with a telling message. Two smaller
 * tests cover the row handling of the CSV log and files that cannot be read at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recordings/BarefootTrackReader.h"
#include "app/recordings/EnviroCarTrackReader.h"
#include "app/recordings/RecordedTrack.h"
#include "app/recordings/TrackFileSupport.h"
#include "app/recordings/TwizyTrackReader.h"
#include "tests/support/TestEnvironment.h"

namespace {

NSDate utc(const char* text) { return trackTimestamp(text, "yyyy-MM-dd HH:mm:ss", "expected"); }

// The first and last fixes of each kind of recording, as the files state them
// (times turned to UTC), so a swapped coordinate or a misread zone shows.
struct FileCase {
    const char* file;
    std::size_t fixes;
    const char* firstTime;
    // Position and accuracy belong to the first fix; the last one is checked by its time alone.
    double latitude;
    double longitude;
    double accuracy;
    const char* lastTime;
};

// Counts and times can be checked against each other: the first row spans 19 min 45 s, which is
// 1185 s or 79 steps of 15 s, hence 80 fixes. The third spans 1048 s at one fix a second, hence
// 1049.
const FileCase kFiles[] = {
    {"barefoot_x0001-015.json", 80, "2014-09-10 04:54:07", 48.16350662940509, 11.564388282625075, 10,
     "2014-09-10 05:13:52"},
    {"envirocar_trackData2.geojson", 334, "2020-03-05 13:22:06", 53.09904477227998, 9.188576279522042, 1.0,
     "2020-03-05 13:50:07"},
    {"twizy_T3_04_22_2021_1.csv", 1049, "2021-04-22 08:42:50", 33.986153, -6.724960, 10, "2021-04-22 09:00:18"},
    {"twizy_T1_07_01_2021.csv", 4535, "2021-07-01 10:34:36", 33.986156, -6.724958, 10, "2021-07-01 11:50:10"},
};

using Parse = std::vector<CLLocation> (*)(std::string_view, const std::string&);

// The parse functions share one signature, so each row can name the one it exercises. `message` is
// only a part of the expected error text, which lets a row leave out the wording around it.
struct BadCase {
    const char* name;
    Parse parse;
    std::string text;
    const char* message;
};

// A trace entry whose point is `point`.
std::string tracePoint(const std::string& point) {
    // The raw strings need the j delimiter because the JSON holds a bracket followed by a quote,
    // which would end a plain raw string. `point` goes in unescaped, so it must already be valid
    // inside a JSON string: the tab case passes a backslash and a t, which become a tab only when
    // the JSON is read.
    return R"j([{"point":")j" + point + R"j(","time":"2014-09-10 06:54:07+0200"}])j";
}

const char* const kTwizyHeader = "Date,Time,Soc,LAT,LON\n";

const BadCase kBadInputs[] = {
    {"trace not an array", BarefootTrackReader::parse, R"j({"point":"POINT(11.5 48.1)"})j", "x: not a JSON array"},
    {"trace not JSON", BarefootTrackReader::parse, R"j([{"point":)j", "x: not a JSON array"},
    {"trace without time", BarefootTrackReader::parse, R"j([{"point":"POINT(11.5 48.1)"}])j",
     "x entry 0: needs \"point\" and \"time\""},
    {"trace time without zone", BarefootTrackReader::parse,
     R"j([{"point":"POINT(11.5 48.1)","time":"2014-09-10 06:54:07"}])j", "x entry 0: time \"2014-09-10 06:54:07\""},
    {"trace point not WKT", BarefootTrackReader::parse,
     R"j([{"point":"11.5 48.1","time":"2014-09-10 06:54:07+0200"}])j", "is not POINT(lon lat)"},
    // Read in one pass: a text of any length is no deeper a search.
    {"trace point of one long word", BarefootTrackReader::parse, tracePoint("POINT(" + std::string(100000, '1') + ")"),
     "is not POINT(lon lat)"},
    {"trace point of two long words", BarefootTrackReader::parse,
     tracePoint("POINT(" + std::string(100000, 'x') + " " + std::string(100000, 'y') + ")"),
     "longitude \"xxxxxxxx"},
    {"trace point with a tab", BarefootTrackReader::parse, tracePoint("POINT(11.5\\t 48.1)"), "is not POINT(lon lat)"},
    {"trace bad longitude", BarefootTrackReader::parse,
     R"j([{"point":"POINT(11,5 48.1)","time":"2014-09-10 06:54:07+0200"}])j", "longitude \"11,5\" is not a number"},
    {"trace off the globe", BarefootTrackReader::parse,
     R"j([{"point":"POINT(11.5 98.1)","time":"2014-09-10 06:54:07+0200"}])j", "no usable position"},
    {"geojson not a collection", EnviroCarTrackReader::parse, R"j({"type":"Feature"})j",
     "not a GeoJSON FeatureCollection"},
    {"geojson line", EnviroCarTrackReader::parse,
     R"j({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"LineString","coordinates":[[9,53],[9,54]]},"properties":{"time":"2020-03-05T13:22:06Z"}}]})j",
     "x feature 0: geometry is not a Point"},
    {"geojson without time", EnviroCarTrackReader::parse,
     R"j({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[9,53]},"properties":{}}]})j",
     "has no \"time\""},
    {"geojson accuracy text", EnviroCarTrackReader::parse,
     R"j({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[9,53]},"properties":{"time":"2020-03-05T13:22:06Z","phenomenons":{"GPS Accuracy":{"value":"4","unit":"%"}}}}]})j",
     "\"GPS Accuracy\" is not a number"},
    {"geojson zero accuracy", EnviroCarTrackReader::parse,
     R"j({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[9,53]},"properties":{"time":"2020-03-05T13:22:06Z","phenomenons":{"GPS Accuracy":{"value":0,"unit":"%"}}}}]})j",
     "no usable accuracy"},
    {"log without a column", TwizyTrackReader::parse, "Date,Time,LAT\n7/1/2021,10:34:36,33.9\n", "no column \"LON\""},
    {"log short row", TwizyTrackReader::parse, "Date,Time,Soc,LAT,LON\n7/1/2021,10:34:36,95.5,33.9\n",
     "x line 2: too few fields"},
    {"log thirteenth month", TwizyTrackReader::parse, "Date,Time,Soc,LAT,LON\n13/1/2021,10:34:36,95.5,33.9,-6.7\n",
     "x line 2: time \"13/1/2021 10:34:36\""},
    {"log bad latitude", TwizyTrackReader::parse, "Date,Time,Soc,LAT,LON\n7/1/2021,10:34:36,95.5,,-6.7\n",
     "LAT \"\" is not a number"},
    {"log no position", TwizyTrackReader::parse, "Date,Time,Soc,LAT,LON\n7/1/2021,10:34:36,95.5,0,0\n",
     "no usable position"},
};

}  // namespace

TEST(TrackReadersTest, EachKindOfRecordingGivesItsFixesInUtc) {
    for (const auto& c : kFiles) {
        SCOPED_TRACE(c.file);
        // Going through readRecordedTrack also tests the choice of reader by extension.
        const auto fixes = readRecordedTrack(sharedDir() / "tracks" / c.file);
        // Has to stop the test on a mismatch, since front() and back() below need a list that is
        // not empty.
        ASSERT_EQ(fixes.size(), c.fixes);
        EXPECT_EQ(fixes.front().timestamp(), utc(c.firstTime));
        EXPECT_DOUBLE_EQ(fixes.front().coordinate().latitude, c.latitude);
        EXPECT_DOUBLE_EQ(fixes.front().coordinate().longitude, c.longitude);
        EXPECT_DOUBLE_EQ(fixes.front().horizontalAccuracy(), c.accuracy);
        EXPECT_EQ(fixes.back().timestamp(), utc(c.lastTime));
    }
}

TEST(TrackReadersTest, BadInputIsRefusedWithWhereAndWhat) {
    for (const auto& c : kBadInputs) {
        SCOPED_TRACE(c.name);
        try {
            // The "x" takes the place of the file name, which is why many expected messages begin
            // with it.
            c.parse(c.text, "x");
            // Reached only when parse returns without throwing. The failure is recorded and the
            // loop goes on, so one run shows all rows that were wrongly accepted. An exception of
            // another type is not caught here and fails the whole test.
            ADD_FAILURE() << "accepted";
        } catch (const TrackFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Sample-and-hold rows stay one fix each, repeats included; a zone-less time
// is read as UTC and a missing precision is the GPX default.
TEST(TrackReadersTest, LogRowsAreFixesAsLogged) {
    // The text has CRLF line ends and a blank last line, which must give no fix of its own. The
    // third row crosses midnight and writes its hour with a single digit.
    const auto fixes = TwizyTrackReader::parse(
        "Date,Time,Soc,LAT,LON\r\n7/1/2021,23:59:59,95.5,33.9,-6.7\r\n7/1/2021,23:59:59,95.5,33.9,-6.7\r\n"
        "7/2/2021,0:00:00,95.5,33.9,-6.7\r\n\r\n",
        "x");
    ASSERT_EQ(fixes.size(), 3u);
    EXPECT_EQ(fixes[0].timestamp(), utc("2021-07-01 23:59:59"));
    EXPECT_EQ(fixes[2].timestamp(), utc("2021-07-02 00:00:00"));
    EXPECT_DOUBLE_EQ(fixes[1].horizontalAccuracy(), 10);
}

TEST(TrackReadersTest, UnknownKindOrMissingFileIsAnError) {
    // Fails on the extension alone, before any file is opened.
    EXPECT_THROW(readRecordedTrack(sharedDir() / "tracks" / "SOURCES.md"), TrackFileError);
    // Here the extension does have a reader, so the error has to come from reading the file.
    EXPECT_THROW(readRecordedTrack(sharedDir() / "tracks" / "missing.csv"), TrackFileError);
}
