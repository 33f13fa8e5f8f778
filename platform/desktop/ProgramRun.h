#pragma once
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
}  // namespace ProgramRun
