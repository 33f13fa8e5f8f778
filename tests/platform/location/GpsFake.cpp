/*
 * Runs a real gpsd on recorded points, so that a feed can be tested against the actual daemon.
 * Points become NMEA sentences in a log; the constructor forks gpsfake on that log with a free
 * loopback port and returns once the port accepts connections. The destructor ends the processes
 * through stop(), for which a pid_ of zero or less means that there is nothing to end. On the
 * receiving side, FeedRecorder collects fixes and failures under one mutex and wakes the waiting
 * test at each arrival.
 */
#include "tests/platform/location/GpsFake.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

namespace {

// The checksum is the XOR of the characters between "$" and "*", as two hex digits: "AB" gives
// 0x41 ^ 0x42 = 0x03 and so "$AB*03".
std::string withChecksum(const std::string& body) {
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// ddmm.mmmm / dddmm.mmmm with the hemisphere letter.
std::string angle(double degrees, bool latitude) {
    // Works on the absolute value and gives the sign back as the letter: latitude -33.5 becomes 33
    // degrees and 30 minutes, "3330.0000,S". The width of 7 pads minutes below ten, as in
    // "05.2500".
    double a = std::abs(degrees);
    int whole = static_cast<int>(a);
    double minutes = (a - whole) * 60;
    char text[32];
    std::snprintf(text, sizeof text, latitude ? "%02d%07.4f,%c" : "%03d%07.4f,%c", whole, minutes,
                  latitude ? (degrees >= 0 ? 'N' : 'S') : (degrees >= 0 ? 'E' : 'W'));
    return text;
}

// Opens a connection and closes it at once, just to learn whether something listens on the port.
bool accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Reads the list Linux keeps under /proc. If the process is gone the file does not open and the
// result is empty.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    while (in >> child) children.push_back(child);
    return children;
}

}  // namespace

std::string GpsFake::nmeaLog(const std::vector<Point>& points) {
    std::string log;
    for (const auto& p : points) {
        // The cast drops fractions of a second, which is why the time below always ends in ".00".
        std::time_t seconds = static_cast<std::time_t>(p.time);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char hms[32], dmy[32];
        std::snprintf(hms, sizeof hms, "%02d%02d%02d.00", utc.tm_hour, utc.tm_min, utc.tm_sec);
        // tm_mon counts from 0 and tm_year from 1900, so the year 2015 is 115 and prints as "15".
        std::snprintf(dmy, sizeof dmy, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
        char knots[16], course[16];
        // Turns metres per second into knots: 10 becomes "19.44".
        std::snprintf(knots, sizeof knots, "%.2f", p.speed / 0.514444);
        std::snprintf(course, sizeof course, "%.1f", p.course);
        log += withChecksum("GPGGA," + std::string(hms) + "," + angle(p.latitude, true) + "," +
                            angle(p.longitude, false) + ",1,08,1.0,180.0,M,-33.0,M,,");
        // Repeats the time and position of the sentence before it and adds what that one lacks:
        // speed, course and date.
        log += withChecksum("GPRMC," + std::string(hms) + ",A," + angle(p.latitude, true) + "," +
                            angle(p.longitude, false) + "," + knots + "," + course + "," + dmy + ",,,A");
    }
    return log;
}

int GpsFake::freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still 0, which lets the system choose a free one; getsockname()
    // then tells which. The socket is closed again so that gpsd can bind the port itself.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

GpsFake::GpsFake(const std::filesystem::path& log, double secondsPerSentence) {
    if (access("/usr/bin/gpsfake", X_OK) != 0) {
        ADD_FAILURE() << "gpsfake is missing: install gpsd, gpsd-clients and python3-gps (./dev does)";
        return;
    }
    // On a busy machine gpsfake sometimes gives up on its gpsd's control
    // socket before the daemon is up; a fresh start on a fresh port then works.
    std::string failure;
    // Only the reason of the last attempt is reported, and as a test failure rather than an
    // exception, so the object exists even without a running gpsd.
    for (int attempt = 0; attempt < 3; ++attempt) {
        failure = start(log, secondsPerSentence);
        if (failure.empty()) return;
    }
    ADD_FAILURE() << failure;
}

// Returns an empty string on success and otherwise the reason. Each call picks its own port, so a
// retry does not depend on the earlier one.
std::string GpsFake::start(const std::filesystem::path& log, double secondsPerSentence) {
    port_ = freePort();
    std::string delay = std::to_string(secondsPerSentence), port = std::to_string(port_);
    pid_ = fork();
    if (pid_ == 0) {
        // The system Python with its gps module, whatever else is on the PATH.
        execl("/usr/bin/python3", "python3", "/usr/bin/gpsfake", "-1", "-q", "-p", "-c", delay.c_str(), "-P",
              port.c_str(), log.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl() fails. _exit() leaves without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    // gpsfake starts its gpsd, which then listens; waiting for an outside process takes real time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!accepts(port_)) {
        int status = 0;
        // This call also reaps the child, so pid_ is cleared to keep stop() from signalling a
        // number that may be in use again. The status is the raw wait value: exit code 127 shows
        // as 32512.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return "gpsfake ended before its gpsd listened (status " + std::to_string(status) + ")";
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // Ends the process before giving up, or the next attempt would overwrite pid_ and
            // leave it running.
            stop();
            return "gpsfake's gpsd did not listen on port " + port;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

GpsFake::~GpsFake() { stop(); }

void GpsFake::stop() {
    if (pid_ <= 0) return;
    // gpsfake can hang on SIGTERM once its log has run out; ending its gpsd ends it.
    for (pid_t child : childrenOf(pid_)) kill(child, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // Zero means the child still runs; its pid, or -1 for an error, ends the loop.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The children are looked up before gpsfake is killed, since its /proc entry no longer
            // leads to them afterwards.
            for (pid_t child : childrenOf(pid_)) kill(child, SIGKILL);
            kill(pid_, SIGKILL);
            // Waits without WNOHANG, so that the killed process is reaped and leaves no zombie.
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
}

// Both handlers hold a bare pointer to this recorder, so it must outlive the feed that calls them.
GpsdFeed::Handlers FeedRecorder::handlers() {
    return GpsdFeed::Handlers{[this](const CLLocation& fix) {
                                  std::lock_guard lock(mutex_);
                                  fixes_.push_back(fix);
                                  changed_.notify_all();
                              },
                              [this](const std::string& reason) {
                                  std::lock_guard lock(mutex_);
                                  failures_.push_back(reason);
                                  changed_.notify_all();
                              }};
}

// Returns a copy of whatever has arrived when the count is reached or the time is up. It can hold
// fewer fixes than asked for, or more, so the caller has to check the size.
std::vector<CLLocation> FeedRecorder::waitForFixes(std::size_t count, double seconds) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return fixes_.size() >= count; });
    return fixes_;
}

std::optional<std::string> FeedRecorder::waitForFailure(double seconds) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !failures_.empty(); });
    // The wait also ends on a timeout, so an empty list is still possible here.
    if (failures_.empty()) return std::nullopt;
    return failures_.front();
}

std::vector<std::string> FeedRecorder::failures() {
    std::lock_guard lock(mutex_);
    return failures_;
}
