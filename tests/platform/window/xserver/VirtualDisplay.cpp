/*
 * Runs child processes for the window tests: an Xvfb server that lives as long as its
 * VirtualDisplay, and helper programs run to their end. Both start through spawn(). The server
 * reports its display number over a pipe, makeCurrent() puts it in DISPLAY for the whole process,
 * and the destructor restores the old value before stopping the server.
 */
#include "tests/platform/window/xserver/VirtualDisplay.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace {
// Spawns `argv` with `fd` left open in the child (and standard output sent to
// `out` when it is not -1); the child's pid, or -1.
pid_t spawn(const std::vector<std::string>& argv, int out) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out != -1) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    pid_t pid = -1;
    // posix_spawnp returns an error number, and pid is unspecified after a failure, so it is set
    // back to -1 for the callers' checks.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}
}  // namespace

bool VirtualDisplay::available() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((std::filesystem::path(folder) / "Xvfb").c_str(), X_OK) == 0) return true;
    return false;
}

VirtualDisplay::VirtualDisplay() {
    int ready[2];
    if (::pipe(ready) != 0) {
        failure_ = "no pipe";
        return;
    }
    // Xvfb writes the display number it chose to -displayfd once it accepts clients.
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x900x24", "-nolisten", "tcp"},
                 -1);
    ::close(ready[1]);
    if (pid_ < 0) {
        ::close(ready[0]);
        failure_ = "Xvfb could not be started";
        return;
    }
    // With the parent's write end closed, an Xvfb that exits early gives end of file here and ends
    // the loop at once. The 10 s limit applies to each byte; "99" and a newline become ":99".
    pollfd wait{ready[0], POLLIN, 0};
    std::string number;
    char c = 0;
    while (::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (number.empty()) failure_ = "Xvfb did not come up within 10 s";
    else name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (current_) {
        if (savedDisplay_) setenv("DISPLAY", savedDisplay_->c_str(), 1);
        else unsetenv("DISPLAY");
    }
    // kill() with -1 or 0 would signal many processes, not one child.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

void VirtualDisplay::makeCurrent() {
    // Only the first call saves DISPLAY; a second would otherwise save this server's own name as
    // the one to restore.
    if (!current_) {
        const char* display = std::getenv("DISPLAY");
        savedDisplay_ = display ? std::optional<std::string>(display) : std::nullopt;
    }
    current_ = true;
    setenv("DISPLAY", name_.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
}

int awaitEnd(pid_t pid, std::chrono::seconds longest) {
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + longest;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // After SIGKILL the blocking wait reaps the child and fills in the status that is
        // returned.
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

std::optional<std::string> runProgram(const std::vector<std::string>& argv) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    pid_t pid = spawn(argv, out[1]);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    // Reads to end of file before waiting: a child that fills the pipe blocks until someone reads,
    // so waiting first could hang both.
    for (ssize_t got; pid > 0 && (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    ::close(out[0]);
    if (pid < 0) return std::nullopt;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}
