/*
 * Checks the path from gpsd to the location managers at several depths: against a real gpsd fed
 * from a written NMEA log, through the run loop handlers alone, and on raw report text with no
 * process or socket. In the end-to-end test the fixes are first collected on real time, then
 * replayed to a manager on the fixture's clock, so process timing cannot disturb the checks.
 * Outages take the second handler, and a stopped feed must hand over nothing more. The last test
 * covers how a host and port are read from one string.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/SystemLog.h"
#include "platform/location/GpsdFeed.h"
#include "tests/platform/location/GpsFake.h"
#include "tests/platform/location/LocationTestSupport.h"

namespace {

class GpsdFeedTest : public LocationTest {
protected:
    // A drive east at 20 m/s, a fix every 2 seconds, from 10 s after the fixture's start.
    static std::vector<GpsFake::Point> drive(int fixes) {
        std::vector<GpsFake::Point> points;
        // Position, time and speed agree: point 3 lies 120 m east at 16 s, and 40 m in 2 s is the
        // 20 m/s written in the point. Changing one of them means changing the others.
        for (int i = 0; i < fixes; ++i) {
            auto where = east(40.0 * i);
            points.push_back({where.latitude, where.longitude, kStartTime + 10 + 2.0 * i, 20, 90});
        }
        return points;
    }
    std::filesystem::path writeLog(const std::string& nmea) {
        auto path = home() / "drive.nmea";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a reader gets the path. Binary mode leaves the sentences' CR LF
        // endings untouched.
        std::ofstream(path, std::ios::binary) << nmea;
        return path;
    }
    // The receiver's fixes handed to the device as they come, the clock following their times.
    void deliver(const std::vector<CLLocation>& fixes) {
        for (const auto& fix : fixes) {
            double wait = fix.timestamp().timeIntervalSince1970() - NSDate::date().timeIntervalSince1970();
            // A fix whose time is already past gives a negative wait, which counts as zero, so the
            // clock is not asked to run backwards.
            advance(std::max(0.0, wait));
            service.deliverLive(fix);
        }
        // Leaves the clock one second past the last delivery, a gap the first test measures.
        advance(1);
    }
};

}  // namespace

TEST_F(GpsdFeedTest, FixesFromGpsdReachTheManagersInOrderWithTheLogsTimesAndPositions) {
    auto points = drive(14);
    // The receiver loses its position for a while: those reports carry none and are skipped.
    std::string nmea = GpsFake::nmeaLog({points.begin(), points.begin() + 6});
    nmea += "$GPGGA,120021.00,,,,,0,00,,,M,,M,,*48\r\n$GPRMC,120021.00,V,,,,,,,150324,,,N*7C\r\n";
    nmea += GpsFake::nmeaLog({points.begin() + 6, points.end()});
    // A cycle ends when the next one begins: the last ones only close the drive.
    points.resize(points.size() - 2);
    // The log holds 14 points with the outage between the sixth and the seventh, while only the
    // first 12 are expected back.
    GpsFake gpsd(writeLog(nmea), 0.02);
    ASSERT_TRUE(gpsd.running());

    FeedRecorder recorder;
    // The recorder is declared before the feed and so is destroyed after it, which keeps it alive
    // for the handlers the feed holds.
    GpsdFeed feed("127.0.0.1", std::to_string(gpsd.port()), recorder.handlers());
    feed.start();
    auto fixes = recorder.waitForFixes(points.size(), 30);
    feed.stop();
    ASSERT_GE(fixes.size(), points.size()) << "failures: " << testing::PrintToString(recorder.failures());

    auto [manager, delegate] = listeningManager();
    manager->startUpdatingLocation();
    // More than 12 fixes may have come before the feed stopped. The surplus goes, so that the
    // batch count below can be compared exactly.
    fixes.erase(fixes.begin() + static_cast<long>(points.size()), fixes.end());
    deliver(fixes);
    ASSERT_EQ(delegate->batches.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& fix = *delegate->batches[i].fixes.back();
        EXPECT_NEAR(fix.timestamp().timeIntervalSince1970(), points[i].time, 0.01) << i;
        // This looks at the last batch in every round: it came with the last fix, one second
        // before the present instant.
        EXPECT_NEAR(sinceStart(NSDate::date()) - delegate->batches.back().when, 1, 1e-6);
        // 1e-5 degrees of latitude is about 1.1 m, which leaves room for the rounding of
        // coordinates in NMEA text.
        EXPECT_NEAR(fix.coordinate().latitude, points[i].latitude, 1e-5) << i;
        EXPECT_NEAR(fix.coordinate().longitude, points[i].longitude, 1e-5) << i;
        EXPECT_NEAR(fix.speed(), 20, 0.05) << i;
        EXPECT_NEAR(fix.course(), 90, 0.1) << i;
        // gpsd's error estimate from the HDOP.
        EXPECT_GT(fix.horizontalAccuracy(), 0) << i;
        EXPECT_LT(fix.horizontalAccuracy(), 50) << i;
    }
    EXPECT_TRUE(recorder.failures().empty());
}

TEST_F(GpsdFeedTest, AnUnreachableOrLostGpsdIsReportedOnceAndTheFeedStopsCleanly) {
    FeedRecorder nobody;
    GpsdFeed unreachable("127.0.0.1", std::to_string(GpsFake::freePort()), nobody.handlers());
    SystemLog::startCapture();
    unreachable.start();
    auto reason = nobody.waitForFailure(10);
    ASSERT_TRUE(reason);
    // The text is matched only up to the colon, because the port differs from run to run.
    EXPECT_NE(reason->find("cannot reach gpsd at 127.0.0.1:"), std::string::npos) << *reason;
    unreachable.stop();

    GpsFake gpsd(writeLog(GpsFake::nmeaLog(drive(3))), 0.02);
    ASSERT_TRUE(gpsd.running());
    FeedRecorder recorder;
    GpsdFeed feed("127.0.0.1", std::to_string(gpsd.port()), recorder.handlers());
    feed.start();
    EXPECT_EQ(recorder.waitForFixes(3, 30).size(), 3u);
    // The feed is connected and has delivered fixes by now, so this is a lost connection and not a
    // failed first attempt.
    gpsd.stop();
    reason = recorder.waitForFailure(10);
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("lost the connection to gpsd"), std::string::npos) << *reason;
    feed.stop();
    SystemLog::stopCapture();
    // Counted after the feed has stopped, so a second report from a retry or from stopping would
    // show up here.
    EXPECT_EQ(recorder.failures().size(), 1u) << "one report per outage";
}

TEST_F(GpsdFeedTest, OnTheRunLoopFixesGoToTheManagersAndOutagesToTheirFailurePath) {
    auto [manager, delegate] = listeningManager();
    manager->startUpdatingLocation();
    // This feed is not started: the handlers are called by hand, which tests the hand-over without
    // a connection.
    GpsdFeed feed("127.0.0.1", "1");
    auto handlers = feed.mainRunLoopHandlers();
    handlers.fix(fixAt(5));
    handlers.failure("lost the connection to gpsd at 127.0.0.1:1");
    EXPECT_TRUE(delegate->batches.empty()) << "handed to the run loop, not delivered on the feed's thread";
    // Moves no time, but lets the run loop do the work already due, and both calls above arrive.
    advance(0);
    ASSERT_EQ(delegate->batches.size(), 1u);
    EXPECT_EQ(delegate->batches[0].fixes.back()->timestamp(), at(5));
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0]->code(), kCLErrorLocationUnknown);
    EXPECT_EQ(delegate->errors[0]->localizedDescription(), "lost the connection to gpsd at 127.0.0.1:1");

    feed.stop();
    // These handlers were taken before the stop and can still be called, as by a reader that was
    // busy when the feed stopped.
    handlers.fix(fixAt(6));
    handlers.failure("lost again");
    advance(0);
    EXPECT_EQ(delegate->batches.size(), 1u) << "what a stopped feed read is dropped";
    EXPECT_EQ(delegate->errors.size(), 1u);
}

TEST_F(GpsdFeedTest, TheStreamGivesOneFixACycleAndNoReportCanStallIt) {
    auto tpv = [](int second, const char* more) {
        return std::string(R"({"class":"TPV","device":"/dev/pts/1","mode":3,"time":"2023-11-14T22:13:)") +
               std::to_string(20 + second) + R"(.000Z","lat":39.7817,"lon":-89.6501,"eph":19.0)" + more + "}\r\n";
    };
    // Raw strings do not interpret escapes, so the CR LF that ends a report stands in an ordinary
    // literal beside them.
    std::string stream = R"({"class":"VERSION","release":"3.22","rev":"3.22","proto_major":3,"proto_minor":14})"
                         "\r\n";
    stream += R"({"class":"TPV","device":"/dev/pts/1","mode":3,"lat":39.7817,"lon":-89.6501})" "\r\n";  // no time yet
    stream += tpv(0, "");
    stream += tpv(0, R"(,"speed":25.0,"track":10.0)");  // the same cycle, more complete
    // Each of these made the client library's parser loop for ever.
    stream += R"({"class":"DEVICES","devices":[{"class":"DEVICE","cy000,"x":e":1.0)" "\r\n";
    stream += R"({"class":"DEVICE","path":"/dev/pts/1","acti":[{"class":"DEVICE","cycle":1.00}]})" "\r\n";
    stream += tpv(1, R"(,"speed":26.0)");
    stream += R"({"class":"TPV","device":")" + std::string(100 * 1024, 'x') + "\"}\r\n";  // overlong: dropped
    // A good report after the overlong line shows that reading picks up again at the next line.
    stream += tpv(2, R"(,"speed":27.0)");

    GpsdFeed::Reports reports;
    std::vector<CLLocation> fixes;
    // In pieces, as reads cut the stream.
    for (std::size_t at = 0; at < stream.size(); at += 7)
        reports.take(std::string_view(stream).substr(at, 7), [&](const CLLocation& fix) { fixes.push_back(fix); });
    // A cycle is handed over when a later one begins, so the third is still held when the stream
    // ends and has to be asked for.
    if (auto last = reports.finish()) fixes.push_back(*last);

    // Two reports for second 20 make one fix, seconds 21 and 22 make one each, and the report
    // without a time makes none.
    ASSERT_EQ(fixes.size(), 3u);
    const double start = 1700000000;  // 2023-11-14T22:13:20Z
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(fixes[i].timestamp().timeIntervalSince1970(), start + i) << i;
        EXPECT_NEAR(fixes[i].speed(), 25.0 + i, 1e-9) << i;
        EXPECT_NEAR(fixes[i].coordinate().latitude, 39.7817, 1e-9) << i;
    }
    EXPECT_NEAR(fixes[0].course(), 10, 1e-9) << "the cycle's last, most complete report";
}

TEST(GpsdAddress, HostAndPortAreRead) {
    using Address = std::optional<std::pair<std::string, std::string>>;
    EXPECT_EQ(GpsdFeed::parseAddress("gps.local:3000"), (Address{{"gps.local", "3000"}}));
    EXPECT_EQ(GpsdFeed::parseAddress("gps.local"), (Address{{"gps.local", "2947"}}));
    EXPECT_EQ(GpsdFeed::parseAddress(":2950"), (Address{{"localhost", "2950"}}));
    // A colon with nothing after it is an error and does not mean the default port; 70000 exceeds
    // the largest port, 65535, and 0 is refused too.
    for (const char* bad : {"host:", "host:port", "host:70000", "host:0"})
        EXPECT_EQ(GpsdFeed::parseAddress(bad), std::nullopt) << bad;
}
