#pragma once
#include <functional>
#include <string>
#include <vector>

// The system log: one entry per call, to standard error, and to the sink the
// application installs (its log file). Tests capture entries to check them,
// since several log lines are part of the system's behaviour. An entry's
// control characters are escaped (TerminalText), so text from outside never
// reaches a terminal raw; its line breaks stay, and it ends without one.
namespace SystemLog {
void write(const std::string& line);
// One entry of `text`'s lines (a program's output), each after `prefix`, so
// every line of it says where it came from.
void writeEachLine(const std::string& prefix, const std::string& text);
// Captures every following line until stopCapture; also returned by captured().
void startCapture();
void stopCapture();
std::vector<std::string> captured();
// Silences the standard-error copy (tests that log a lot, commands that keep
// the terminal for what the person sees); the sink still gets every line.
void setEchoToStderr(bool echo);
// Hands every line logged from now on (by write and notice) to `sink` too, on
// the thread that logged it; nullptr for none. A line the sink logs while it
// runs is not handed back to it.
void setSink(std::function<void(const std::string&)> sink);
}  // namespace SystemLog
