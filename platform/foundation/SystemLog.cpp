#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserNotice.h"

#include <cstdio>
#include <mutex>

namespace {
struct LogState {
    std::mutex mutex;
    bool capturing = false;
    bool echo = true;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> noticeSink;
};

LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

namespace SystemLog {
void write(const std::string& line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.capturing) s.lines.push_back(line);
    // One fwrite per line under the lock, so lines from several threads never interleave.
    if (s.echo) {
        std::string out = line + '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
    }
}

void notice(const std::string& line) {
    auto& s = state();
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(s.mutex);
        if (s.capturing) s.lines.push_back(line);
        std::string out = line + '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
        sink = s.noticeSink;
    }
    if (sink) sink(line);
}

void setNoticeSink(std::function<void(const std::string&)> sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.noticeSink = std::move(sink);
}

void startCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.capturing = true;
}

void stopCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
}

std::vector<std::string> captured() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

void setEchoToStderr(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}
}  // namespace SystemLog
