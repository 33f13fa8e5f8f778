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
        for (int i = 0; i < fixes; ++i) {
            auto where = east(40.0 * i);
            points.push_back({where.latitude, where.longitude, kStartTime + 10 + 2.0 * i, 20, 90});
        }
        return points;
    }
    std::filesystem::path writeLog(const std::string& nmea) {
        auto path = home() / "drive.nmea";
        std::ofstream(path, std::ios::binary) << nmea;
        return path;
    }
    // The receiver's fixes handed to the device as they come, the clock following their times.
    void deliver(const std::vector<CLLocation>& fixes) {
        for (const auto& fix : fixes) {
            double wait = fix.timestamp().timeIntervalSince1970() - NSDate::date().timeIntervalSince1970();
            advance(std::max(0.0, wait));
            service.deliverLive(fix);
        }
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
    GpsFake gpsd(writeLog(nmea), 0.02);
    ASSERT_TRUE(gpsd.running());

    FeedRecorder recorder;
    GpsdFeed feed("127.0.0.1", std::to_string(gpsd.port()), recorder.handlers());
    feed.start();
    auto fixes = recorder.waitForFixes(points.size(), 30);
    feed.stop();
    ASSERT_GE(fixes.size(), points.size()) << "failures: " << testing::PrintToString(recorder.failures());

    auto [manager, delegate] = listeningManager();
    manager->startUpdatingLocation();
    fixes.erase(fixes.begin() + static_cast<long>(points.size()), fixes.end());
    deliver(fixes);
    ASSERT_EQ(delegate->batches.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& fix = *delegate->batches[i].fixes.back();
        EXPECT_NEAR(fix.timestamp().timeIntervalSince1970(), points[i].time, 0.01) << i;
        EXPECT_NEAR(sinceStart(NSDate::date()) - delegate->batches.back().when, 1, 1e-6);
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
    EXPECT_NE(reason->find("cannot reach gpsd at 127.0.0.1:"), std::string::npos) << *reason;
    unreachable.stop();

    GpsFake gpsd(writeLog(GpsFake::nmeaLog(drive(3))), 0.02);
    ASSERT_TRUE(gpsd.running());
    FeedRecorder recorder;
    GpsdFeed feed("127.0.0.1", std::to_string(gpsd.port()), recorder.handlers());
    feed.start();
    EXPECT_EQ(recorder.waitForFixes(3, 30).size(), 3u);
    gpsd.stop();
    reason = recorder.waitForFailure(10);
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("lost the connection to gpsd"), std::string::npos) << *reason;
    feed.stop();
    SystemLog::stopCapture();
    EXPECT_EQ(recorder.failures().size(), 1u) << "one report per outage";
}

TEST_F(GpsdFeedTest, OnTheRunLoopFixesGoToTheManagersAndOutagesToTheirFailurePath) {
    auto [manager, delegate] = listeningManager();
    manager->startUpdatingLocation();
    GpsdFeed feed("127.0.0.1", "1");
    auto handlers = feed.mainRunLoopHandlers();
    handlers.fix(fixAt(5));
    handlers.failure("lost the connection to gpsd at 127.0.0.1:1");
    EXPECT_TRUE(delegate->batches.empty()) << "handed to the run loop, not delivered on the feed's thread";
    advance(0);
    ASSERT_EQ(delegate->batches.size(), 1u);
    EXPECT_EQ(delegate->batches[0].fixes.back()->timestamp(), at(5));
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0]->code(), kCLErrorLocationUnknown);
    EXPECT_EQ(delegate->errors[0]->localizedDescription(), "lost the connection to gpsd at 127.0.0.1:1");

    feed.stop();
    handlers.fix(fixAt(6));
    handlers.failure("lost again");
    advance(0);
    EXPECT_EQ(delegate->batches.size(), 1u) << "what a stopped feed read is dropped";
    EXPECT_EQ(delegate->errors.size(), 1u);
}

TEST(GpsdAddress, HostAndPortAreRead) {
    using Address = std::optional<std::pair<std::string, std::string>>;
    EXPECT_EQ(GpsdFeed::parseAddress("gps.local:3000"), (Address{{"gps.local", "3000"}}));
    EXPECT_EQ(GpsdFeed::parseAddress("gps.local"), (Address{{"gps.local", "2947"}}));
    EXPECT_EQ(GpsdFeed::parseAddress(":2950"), (Address{{"localhost", "2950"}}));
    for (const char* bad : {"host:", "host:port", "host:70000", "host:0"})
        EXPECT_EQ(GpsdFeed::parseAddress(bad), std::nullopt) << bad;
}
