#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A program of the desktop (the mail program, xdg-open) run to its end on a
// thread of its own, tied to the main run loop: the outcome is posted there,
// and closing the run loop ends a program still running and waits for it.
namespace ProgramRun {
// Nothing when the program ran and exited with 0, else why not: what it
// wrote on its standard error, or that it could not be run.
using Completion = std::function<void(std::optional<std::string> failure)>;
// `argv[0]` is a path or a name found on the PATH; `input`, when given, is
// the file the program reads as its standard input.
void start(std::vector<std::string> argv, std::optional<std::filesystem::path> input, Completion completion);
// The same on the calling thread, for commands that wait for it: the failure, if any.
std::optional<std::string> runToEnd(const std::vector<std::string>& argv);

// How a program given a bounded time ended.
struct Ended {
    // As for Completion.
    std::optional<std::string> failure;
    // The status it exited with; -1 when it did not exit by itself (a
    // signal, or it could not be run).
    int exitStatus = -1;
    // It could be started at all.
    bool started = false;
    // It had not exited when its time was up, and was ended.
    bool timedOut = false;
};
// Runs `argv` with the open descriptor `input` (taken over and closed) as its
// standard input, and ends it when it has not exited `wait` after it started.
void startBounded(std::vector<std::string> argv, int input, std::chrono::steady_clock::duration wait,
                  std::function<void(const Ended&)> completion);
}  // namespace ProgramRun
