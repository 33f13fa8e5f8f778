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
    // With `collect`, every line of the system log from now on (whoever logs
    // it, on whatever thread) is appended to the log file too, so what the
    // code calls "the log" is there whether the terminal shows it or not;
    // without, only this logger's own lines are.
    static void collectSystemLog(bool collect);
    // Where the log file lives in the current container.
    static std::filesystem::path logFilePath();

private:
    // `text` as the system log writes it: its control characters escaped (TerminalText).
    void append(const std::string& text);

    std::mutex mutex_;
};
