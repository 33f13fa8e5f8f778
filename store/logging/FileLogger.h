#pragma once
#include <filesystem>
#include <mutex>
#include <string>

// The one sink for the application's diagnostic lines: each line goes to the
// system log and is appended to "Log.txt" in Documents, which the log page shows.
class FileLogger {
public:
    static FileLogger& instance();

    void writeToTextFileWithText(const std::string& text);
    // Where the log file lives in the current container.
    static std::filesystem::path logFilePath();

private:
    std::mutex mutex_;
};
