#include "store/logging/FileLogger.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"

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

// Keeps the last kKeptBytes of the file, from the first whole line among them.
void keepNewestPart(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    in.seekg(-static_cast<std::streamoff>(kKeptBytes), std::ios::end);
    std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (auto newline = tail.find('\n'); newline != std::string::npos) tail.erase(0, newline + 1);
    auto temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << tail;
        if (!out.flush()) return;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
}
}  // namespace

void FileLogger::writeToTextFileWithText(const std::string& text) {
    SystemLog::write(text);
    std::lock_guard lock(mutex_);
    const auto file = logFilePath();
    {
        // A log that cannot be appended must not stop the caller; the system log has the line.
        std::ofstream out(file, std::ios::app);
        if (!out) return;
        out << text << '\n';
    }
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMostBytes) keepNewestPart(file);
}
