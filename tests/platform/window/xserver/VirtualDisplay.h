#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// An X server of the test's own (Xvfb), on a display number it picks itself,
// stopped when the object goes.
class VirtualDisplay {
public:
    // Whether an Xvfb binary is on the PATH.
    static bool available();
    // Starts the server; name() is empty when it did not come up (failure() says why).
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }
    const std::string& failure() const { return failure_; }
    // Windows opened from now on go to this server (DISPLAY names it, SDL
    // picks its own driver), until the object goes and the DISPLAY that was
    // comes back.
    void makeCurrent();

private:
    pid_t pid_ = -1;
    bool current_ = false;
    std::optional<std::string> savedDisplay_;
    std::string name_;
    std::string failure_;
};

// Waits for the child `pid` to end, killing it when it runs past `longest`:
// its wait status.
int awaitEnd(pid_t pid, std::chrono::seconds longest);

// Runs a program (found on the PATH) to its end; its standard output, or
// nothing when it could not run or exited with an error.
std::optional<std::string> runProgram(const std::vector<std::string>& argv);
