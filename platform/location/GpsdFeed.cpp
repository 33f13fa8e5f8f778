/*
 * Reads gpsd on a background thread and turns its JSON stream into CLLocation fixes. start
 * launches run, which connects, waits for bytes in short slices and passes them to a Reports
 * object; that one cuts them into lines, lets the client library unpack the flat fix reports and
 * gives out one fix a cycle. Fixes and outages leave through handlers_, by default as blocks
 * posted to the main run loop. stopping_, guarded by mutex_, ends the thread, while live_ makes
 * blocks still queued after a stop drop what they carry.
 */
#include "platform/location/GpsdFeed.h"

#include <gps.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/location/CLLocationManagerDelegate.h"
#include "platform/location/LocationService.h"

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// The receiver's horizontal error: gpsd's own estimate (from the HDOP), else
// the larger of the latitude and longitude errors, else unknown (negative).
double horizontalAccuracy(const gps_fix_t& fix) {
    if (std::isfinite(fix.eph) && fix.eph > 0) return fix.eph;
    // Both errors must be finite, though one may be zero; they combine as a root of squares, so 3
    // m and 4 m give 5 m.
    if (std::isfinite(fix.epx) && std::isfinite(fix.epy) && (fix.epx > 0 || fix.epy > 0))
        return std::hypot(fix.epx, fix.epy);
    return -1;
}

// On a quiet connection run looks at stopping_ again after at most this quarter of a second, which
// bounds how long stop blocks there.
constexpr int kWaitMicroseconds = 250000;

// Only a fix report ("class": "TPV") whose members are all plain values is
// given to the client library: its parser can loop for ever on a cut report,
// or on a member it does not know that holds objects. Fixes need no other report.
bool isFlatFixReport(const std::string& line) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next test.
    auto report = nlohmann::json::parse(line, nullptr, false);
    if (!report.is_object() || report.value("class", nlohmann::json()) != "TPV") return false;
    for (const auto& [key, value] : report.items())
        if (value.is_structured()) return false;
    return true;
}

}  // namespace

GpsdFeed::GpsdFeed(std::string host, std::string port, Handlers handlers)
    : host_(std::move(host)), port_(std::move(port)), handlers_(std::move(handlers)) {
    // If either handler is missing, both are replaced. This happens in the body because live_ is
    // declared after handlers_ and does not exist yet in the initializer list.
    if (!handlers_.fix || !handlers_.failure) handlers_ = mainRunLoopHandlers();
}

GpsdFeed::Handlers GpsdFeed::mainRunLoopHandlers() {
    // The blocks hold their own reference to the flag instead of `this`, so they may run after the
    // feed is gone.
    auto live = live_;
    return Handlers{
        [live](const CLLocation& fix) {
            // Device input: it arrives before the work due at its instant.
            RunLoop::main().postInputAt(Clock::current().now(), [live, fix] {
                if (live->load()) LocationService::shared().deliverLive(fix);
            });
        },
        [live](const std::string& reason) {
            RunLoop::main().post([live, reason] {
                if (!live->load()) return;
                LocationService::shared().failWithError(
                    NSError::errorWithDomain("kCLErrorDomain", kCLErrorLocationUnknown, reason));
            });
        }};
}

GpsdFeed::~GpsdFeed() {
    // The tie's callback holds `this`, so it goes first. stop then joins the thread, because
    // destroying a joinable std::thread terminates the program.
    tie_.reset();
    stop();
}

std::optional<std::pair<std::string, std::string>> GpsdFeed::parseAddress(const std::string& text) {
    auto colon = text.rfind(':');
    std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    std::string port = colon == std::string::npos ? DEFAULT_GPSD_PORT : text.substr(colon + 1);
    if (host.empty()) host = "localhost";
    // At most five digits and nothing else, so std::stoi below can neither throw nor overflow;
    // "host:" with an empty port is refused here.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    if (std::stoi(port) < 1 || std::stoi(port) > 65535) return std::nullopt;
    return std::pair{host, port};
}

std::optional<CLLocation> GpsdFeed::fixOf(const gps_data_t& data) {
    const gps_fix_t& fix = data.fix;
    // Before the receiver knows the date (its first sentences) a position has no time: no fix yet.
    if (!(data.set & LATLON_SET) || fix.mode < MODE_2D || !std::isfinite(fix.latitude) ||
        !std::isfinite(fix.longitude) || fix.time.tv_sec <= 0)
        return std::nullopt;
    double seconds = static_cast<double>(fix.time.tv_sec) + static_cast<double>(fix.time.tv_nsec) / 1e9;
    NSDate when = NSDate::dateWithTimeIntervalSince1970(seconds);
    // A 2D fix gets altitude 0 with vertical accuracy -1, which marks the altitude as invalid; an
    // unknown track or speed likewise becomes -1.
    bool threeD = fix.mode >= MODE_3D;
    return CLLocation({fix.latitude, fix.longitude}, threeD ? finiteOr(fix.altMSL, 0) : 0, horizontalAccuracy(fix),
                      threeD ? finiteOr(fix.epv, -1) : -1, finiteOr(fix.track, -1), finiteOr(fix.speed, -1), when);
}

GpsdFeed::Reports::Reports() : data_(std::make_unique<gps_data_t>()) {}
// Defined here because gps_data_t is incomplete in the header, and unique_ptr needs the full type
// to delete it.
GpsdFeed::Reports::~Reports() = default;

void GpsdFeed::Reports::take(std::string_view bytes, const std::function<void(const CLLocation&)>& fix) {
    while (!bytes.empty()) {
        // line_ keeps an unfinished tail between calls: "ab" followed by "c\nde" unpacks "abc" and
        // leaves "de" waiting.
        auto newline = bytes.find('\n');
        auto piece = bytes.substr(0, newline);
        if (!overlong_) line_.append(piece);
        // Tested after each append, so line_ outgrows the limit by no more than one piece. The
        // newline that ends an overlong line clears the flag without unpacking anything.
        if (line_.size() > kLongestLine) {
            overlong_ = true;
            line_.clear();
        }
        if (newline == std::string_view::npos) return;
        if (!overlong_) unpack(line_, fix);
        line_.clear();
        overlong_ = false;
        bytes.remove_prefix(newline + 1);
    }
}

void GpsdFeed::Reports::unpack(std::string& line, const std::function<void(const CLLocation&)>& fix) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!isFlatFixReport(line)) return;
    // As the client library's own read does before each report.
    data_->set &= ~PACKET_SET;
    gps_unpack(line.data(), data_.get());
    auto report = fixOf(*data_);
    if (!report) return;
    // A new timestamp marks a new cycle. Reports timed 10, 10 and 11 replace the first with the
    // second, then hand out the second when 11 arrives.
    if (pending_ && pending_->timestamp() != report->timestamp()) fix(*pending_);
    pending_ = report;
}

std::optional<CLLocation> GpsdFeed::Reports::finish() { return std::exchange(pending_, std::nullopt); }

void GpsdFeed::start() {
    if (thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Cleared before the thread exists, otherwise the first pause(0) in run would end it at
        // once after an earlier stop.
        stopping_ = false;
    }
    live_->store(true);
    thread_ = std::thread([this] { run(); });
    tie_ = RunLoop::main().tieWorker([this] { stop(); });
}

void GpsdFeed::stop() {
    live_->store(false);
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so that a pause between testing the flag and going to sleep cannot
        // miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    // The test makes a repeated stop harmless. A handler must not call stop on the feed's own
    // thread, which would then try to join itself.
    if (thread_.joinable()) thread_.join();
}

bool GpsdFeed::pause(double seconds) {
    std::unique_lock lock(mutex_);
    // The flag is tested before any waiting, so pause(0) is a plain check for a stop.
    wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    return !stopping_;
}

void GpsdFeed::reportOutage(const std::string& reason) {
    if (outageReported_) return;
    outageReported_ = true;
    SystemLog::write("GPS: " + reason + "; trying again every " + std::to_string(static_cast<int>(kRetrySeconds)) +
                     " s");
    handlers_.failure(reason);
}

void GpsdFeed::run() {
    const std::string where = host_ + ":" + port_;
    while (pause(0)) {
        gps_data_t data{};
        if (gps_open(host_.c_str(), port_.c_str(), &data) != 0) {
            reportOutage("cannot reach gpsd at " + where + " (" + gps_errstr(errno) + ")");
            if (!pause(kRetrySeconds)) return;
            continue;
        }
        gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr);
        if (outageReported_) SystemLog::write("GPS: connected to gpsd at " + where);
        outageReported_ = false;
        // The stream is read here, not by the client library, so that each
        // report is checked before the library parses it.
        Reports reports;
        // Tells a dropped connection from a stop: only a drop hands over the last pending fix, is
        // reported and leads to another attempt.
        bool lost = false;
        char buffer[4096];
        while (pause(0)) {
            // Cleared so that a zero after a false gps_waiting means the wait merely timed out.
            errno = 0;
            if (!gps_waiting(&data, kWaitMicroseconds)) {
                // gps_waiting is also false on a closed socket: a read tells them apart.
                if (errno == 0) continue;
            }
            ssize_t got = ::read(data.gps_fd, buffer, sizeof buffer);
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            // Zero is the end of the stream and a negative count a real error, as the passing ones
            // were handled above.
            if (got <= 0) {
                lost = true;
                break;
            }
            reports.take(std::string_view(buffer, static_cast<std::size_t>(got)), handlers_.fix);
        }
        if (auto fix = reports.finish(); fix && lost) handlers_.fix(*fix);
        gps_stream(&data, WATCH_DISABLE, nullptr);
        gps_close(&data);
        if (!lost) return;
        // Connecting cleared outageReported_, so this loss is reported and the failed attempts
        // that follow it stay silent.
        reportOutage("lost the connection to gpsd at " + where);
        if (!pause(kRetrySeconds)) return;
    }
}
