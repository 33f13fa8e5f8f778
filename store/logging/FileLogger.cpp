#include "store/logging/FileLogger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NoFollowOpen.h"
#include "platform/foundation/OwnedDescriptor.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TerminalText.h"

FileLogger& FileLogger::instance() {
    static FileLogger logger;
    return logger;
}

std::filesystem::path FileLogger::logFilePath() { return Container::documentDirectory() / "Log.txt"; }

namespace {
// The log page and the log mail read the file whole, so it stays below this;
// past it, the oldest lines go and the newest part is kept.
constexpr std::uintmax_t kMostBytes = 5 * 1024 * 1024;
constexpr std::uintmax_t kKeptBytes = 4 * 1024 * 1024;

// The log file to append to, or -1: only a regular file of one name is
// written. A FIFO is not waited on (non-blocking), and a link, a device or a
// file with another name elsewhere is refused, said once; the lines still
// reach the system log.
int openLog(const std::filesystem::path& file) {
    std::string why;
    const int fd = NoFollowOpen::file(file, O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY, 0600);
    struct stat info {};
    if (fd < 0)
        why = NoFollowOpen::describe(file, errno);
    else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        why = file.string() + ": not a regular file";
    else if (info.st_nlink != 1)
        why = file.string() + ": it has other names (hard links)";
    if (why.empty()) return fd;
    if (fd >= 0) ::close(fd);
    static bool told = false;
    if (!told) SystemLog::write("FileLogger: not appending to " + why + "; lines go to the system log only");
    told = true;
    return -1;
}

// The entry's lines (escaped already), each after the time of day it was
// logged, as a system log shows them ("2026-12-14 09:12:05.123+0100 ").
std::string timedLines(const std::string& shown) {
    const double now = Clock::wall()->now();
    const auto seconds = static_cast<std::time_t>(std::floor(now));
    const int millis = std::clamp(static_cast<int>((now - std::floor(now)) * 1000), 0, 999);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char day[24], zone[8], stamp[48];
    std::strftime(day, sizeof day, "%Y-%m-%d %H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    std::snprintf(stamp, sizeof stamp, "%s.%03d%s ", day, millis, zone);
    std::string lines;
    std::size_t start = 0;
    do {
        auto end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        lines += stamp + shown.substr(start, end - start) + '\n';
        start = end + 1;
    } while (start < shown.size());
    return lines;
}

bool appendEntry(int fd, const std::string& text) {
    const std::string line = timedLines(text);
    std::size_t done = 0;
    while (done < line.size()) {
        const auto n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Keeps the last kKeptBytes of the file, from the first whole line among them.
void keepNewestPart(int fd, std::uintmax_t size, const std::filesystem::path& file) {
    std::string tail(kKeptBytes, '\0');
    const auto from = static_cast<off_t>(size - kKeptBytes);
    std::size_t used = 0;
    while (used < tail.size()) {
        const auto n = ::pread(fd, tail.data() + used, tail.size() - used, from + static_cast<off_t>(used));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
    }
    tail.resize(used);
    if (auto newline = tail.find('\n'); newline != std::string::npos) tail.erase(0, newline + 1);
    NSFileManager::createFileAtPath(file.string(), Bytes(tail.begin(), tail.end()), S_IRUSR | S_IWUSR);
}
}  // namespace

namespace {
std::atomic<bool> collecting{false};
}  // namespace

void FileLogger::collectSystemLog(bool collect) {
    collecting = collect;
    SystemLog::setSink(collect ? [](const std::string& line) { instance().append(line); }
                               : std::function<void(const std::string&)>());
}

void FileLogger::writeToTextFileWithText(const std::string& text) {
    SystemLog::write(text);
    // Collected, the line has reached the file through the system log, escaped there.
    if (!collecting) append(TerminalText::escapedLines(text));
}

void FileLogger::append(const std::string& text) {
    std::lock_guard lock(mutex_);
    const auto file = logFilePath();
    // A log that cannot be appended must not stop the caller; the system log has the line.
    const OwnedDescriptor log(openLog(file));
    if (log.get() < 0 || !appendEntry(log.get(), text)) return;
    struct stat info {};
    if (::fstat(log.get(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > kMostBytes)
        keepNewestPart(log.get(), static_cast<std::uintmax_t>(info.st_size), file);
}
