#pragma once
#include <string>

// Lines the user must see whatever the log's echo: an input ignored and what
// is done instead. Each is logged as by SystemLog::write (captured in tests,
// handed to the log's sink) and written to standard error even when the echo
// is off.
namespace SystemLog {
void notice(const std::string& line);
}  // namespace SystemLog
