#pragma once
#include <functional>
#include <string>
#include <vector>

// The system log: one line per call, to standard error. Tests capture lines to
// check them, since several log lines are part of the system's behaviour.
namespace SystemLog {
void write(const std::string& line);
// Captures every following line until stopCapture; also returned by captured().
void startCapture();
void stopCapture();
std::vector<std::string> captured();
// Silences the standard-error copy (tests that log a lot).
void setEchoToStderr(bool echo);
}  // namespace SystemLog
