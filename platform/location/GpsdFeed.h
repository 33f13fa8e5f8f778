#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/location/CLLocation.h"

struct gps_data_t;

// The machine's GPS service as the device's location source: a background
// thread reads gpsd through its client library and hands each fix to the main
// run loop, where LocationService delivers it to the managers as it arrives.
// Reports without a position or a time are skipped; each receiver cycle
// gives one fix, handed over when the next cycle begins. A connection that cannot be made or
// is lost is reported through the managers' failure path (once per outage)
// and tried again every few seconds until stop. The thread is tied to the
// main run loop: closing it stops the feed.
class GpsdFeed {
public:
    static constexpr double kRetrySeconds = 2;

    // Where fixes and outages go; called on the feed's thread.
    struct Handlers {
        std::function<void(const CLLocation& fix)> fix;
        std::function<void(const std::string& reason)> failure;
    };
    // To the main run loop: each fix to LocationService, each outage to the
    // managers as an error. Nothing is handed over once the feed has stopped.
    Handlers mainRunLoopHandlers();

    // With no handlers given, mainRunLoopHandlers.
    GpsdFeed(std::string host, std::string port, Handlers handlers = {});
    // Stops the thread.
    ~GpsdFeed();
    GpsdFeed(const GpsdFeed&) = delete;
    GpsdFeed& operator=(const GpsdFeed&) = delete;

    void start();
    // Returns once the thread has ended; nothing it read is posted afterwards.
    void stop();

    // "HOST:PORT", "HOST" (port 2947) or ":PORT" (localhost); nothing when malformed.
    static std::optional<std::pair<std::string, std::string>> parseAddress(const std::string& text);
    // The fix of one gpsd report; nothing when it has no position or no time.
    static std::optional<CLLocation> fixOf(const gps_data_t& data);

    // gpsd's stream as the feed reads it: bytes as they come, one JSON report
    // a line, of which only whole, flat fix reports reach the client library
    // (whose parser can loop for ever on others). gpsd reports a cycle's fix
    // with each of its sentences, each report more complete (the position
    // first, speed and course later): the last one of a cycle is the fix,
    // handed over when the next cycle begins.
    class Reports {
    public:
        static constexpr std::size_t kLongestLine = 64 * 1024;
        Reports();
        ~Reports();
        // Takes the bytes that came; each finished cycle's fix goes to `fix`.
        void take(std::string_view bytes, const std::function<void(const CLLocation&)>& fix);
        // The last cycle's fix, when the stream ends.
        std::optional<CLLocation> finish();

    private:
        void unpack(std::string& line, const std::function<void(const CLLocation&)>& fix);
        std::unique_ptr<gps_data_t> data_;
        std::string line_;
        bool overlong_ = false;  // dropping the rest of a line past kLongestLine
        std::optional<CLLocation> pending_;
    };

private:
    void run();
    // Waits up to `seconds` unless stopped; false once stopped.
    bool pause(double seconds);
    void reportOutage(const std::string& reason);

    std::string host_;
    std::string port_;
    Handlers handlers_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    // Shared with the blocks posted to the run loop, which drop what they carry once the feed has stopped.
    std::shared_ptr<std::atomic<bool>> live_ = std::make_shared<std::atomic<bool>>(true);
    bool outageReported_ = false;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
};
