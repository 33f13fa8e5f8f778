/*
 * Turns each message into one escaped entry and sends it to up to three places: the capture list,
 * standard error and the installed sink. A single LogState behind one mutex holds the settings and
 * the captured lines. write and notice escape first, then capture, echo and copy the sink under
 * the lock, and call the sink only after releasing it.
 */
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TerminalText.h"
#include "platform/foundation/UserNotice.h"

#include <cstdio>
#include <mutex>

namespace {
struct LogState {
    std::mutex mutex;
    bool capturing = false;
    bool echo = true;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> sink;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

// Outside the lock, so a sink that logs (a log file it cannot open) neither
// deadlocks nor loops: what it logs reaches the echo and the capture only.
void handToSink(const std::function<void(const std::string&)>& sink, const std::string& line) {
    // Per thread, so one thread inside the sink does not stop another's lines from reaching it.
    thread_local bool inSink = false;
    if (!sink || inSink) return;
    // The destructor clears the flag even when the sink throws.
    struct Entered {
        Entered() { inSink = true; }
        ~Entered() { inSink = false; }
    } entered;
    sink(line);
}

}  // namespace

namespace SystemLog {
void write(const std::string& text) {
    const std::string line = TerminalText::escapedLines(text);
    auto& s = state();
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(s.mutex);
        if (s.capturing) s.lines.push_back(line);
        // One fwrite per line under the lock, so lines from several threads never interleave.
        if (s.echo) {
            std::string out = line + '\n';
            std::fwrite(out.data(), 1, out.size(), stderr);
        }
        sink = s.sink;
    }
    handToSink(sink, line);
}

// Blank lines are dropped and a trailing \r is cut: prefix "p: " with "a\r\n\nb" gives "p: a\np:
// b". Text with no lines left gives the bare prefix, so a call still makes an entry.
void writeEachLine(const std::string& prefix, const std::string& text) {
    std::string lines;
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines += (lines.empty() ? "" : "\n") + prefix + line;
        start = end + 1;
    }
    write(lines.empty() ? prefix : lines);
}

// Differs from write only in not asking echo.
void notice(const std::string& text) {
    const std::string line = TerminalText::escapedLines(text);
    auto& s = state();
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(s.mutex);
        if (s.capturing) s.lines.push_back(line);
        std::string out = line + '\n';
        std::fwrite(out.data(), 1, out.size(), stderr);
        sink = s.sink;
    }
    handToSink(sink, line);
}

void setSink(std::function<void(const std::string&)> sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

void startCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.capturing = true;
}

// The lines stay readable through captured until the next startCapture clears them.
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
