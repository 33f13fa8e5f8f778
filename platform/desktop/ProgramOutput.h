#pragma once
#include <gio/gio.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

// What a running program says on its standard error, and how it ended.
namespace ProgramOutput {
// Far more than a program's complaint; a program that floods its standard
// error is read on, so it never blocks, but the rest is dropped.
inline constexpr std::size_t kLongest = 64 * 1024;
// Reads the program's standard error (a pipe) until the program itself has
// exited, then what it left in the pipe; a child it started that keeps the
// pipe open is not waited for. A program still running at `deadline` is ended
// (SIGKILL, which also ends a stopped one) and `*ended` set.
std::string untilExit(GSubprocess* process, std::optional<std::chrono::steady_clock::time_point> deadline = {},
                      bool* ended = nullptr);
// "<name> exited with status N" or "<name> was ended by signal N", for a
// program that failed without a word.
std::string howItEnded(const std::string& name, GSubprocess* process);
}  // namespace ProgramOutput
