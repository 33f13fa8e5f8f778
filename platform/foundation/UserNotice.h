#pragma once
#include <functional>
#include <string>

// Lines the user must see whatever the log's echo: an input ignored and what
// is done instead. Each is logged as by SystemLog::write (captured in tests),
// written to standard error even when the echo is off, and handed to the
// notice sink (the application's log file).
namespace SystemLog {
void notice(const std::string& line);
void setNoticeSink(std::function<void(const std::string&)> sink);
}  // namespace SystemLog
