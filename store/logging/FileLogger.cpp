#include "store/logging/FileLogger.h"

#include <fstream>

#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"

FileLogger& FileLogger::instance() {
    static FileLogger logger;
    return logger;
}

std::filesystem::path FileLogger::logFilePath() { return Container::documentDirectory() / "Log.txt"; }

void FileLogger::writeToTextFileWithText(const std::string& text) {
    SystemLog::write(text);
    std::lock_guard lock(mutex_);
    // A log that cannot be appended must not stop the caller; the system log has the line.
    std::ofstream out(logFilePath(), std::ios::app);
    if (out) out << text << '\n';
}
