#include "platform/foundation/SystemLog.h"

#include <cstdio>
#include <mutex>

namespace {
struct LogState {
    std::mutex mutex;
    bool capturing = false;
    bool echo = true;
    std::vector<std::string> lines;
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
