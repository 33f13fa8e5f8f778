#pragma once
#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/location/CLLocation.h"
#include "platform/location/GpsdFeed.h"

// A real gpsd of the test's own, fed by gpsfake on a loopback port from an
// NMEA log the test writes, stopped (through its gpsd) when the object goes.
class GpsFake {
public:
    struct Point {
        double latitude, longitude;
        double time;      // seconds since 1970, UTC, 2019 or later
        double speed;     // metres per second
        double course;    // degrees
    };

    // The log of the points: a GGA (HDOP 1.0, so gpsd gives an error
    // estimate) and an RMC sentence each.
    static std::string nmeaLog(const std::vector<Point>& points);
    // A free loopback port.
    static int freePort();

    // Starts gpsfake on `log`; fails the test (and stays stopped) when it cannot start.
    GpsFake(const std::filesystem::path& log, double secondsPerSentence);
    ~GpsFake();
    int port() const { return port_; }
    bool running() const { return pid_ > 0; }
    // Stops the gpsd (and so gpsfake).
    void stop();

private:
    // One start on a fresh port; the reason when it did not come up.
    std::string start(const std::filesystem::path& log, double secondsPerSentence);
    int port_ = 0;
    pid_t pid_ = -1;
};

// What a GpsdFeed hands over, kept for the test thread, which waits for it.
class FeedRecorder {
public:
    GpsdFeed::Handlers handlers();
    // Waits (at most `seconds` of real time, gpsd being a real process) until
    // `count` fixes came, or a failure; returns the fixes so far.
    std::vector<CLLocation> waitForFixes(std::size_t count, double seconds);
    // Waits until a failure came; its reason, or nothing.
    std::optional<std::string> waitForFailure(double seconds);
    std::vector<std::string> failures();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<CLLocation> fixes_;
    std::vector<std::string> failures_;
};
