/*
 * Forks a child that runs the work and writes the returned bytes into a pipe, while the parent
 * gathers them until end of file, the deadline or abandonment. The parent then closes its read
 * end, kills a child it gave up on, reaps it and derives the outcome from the exit status. Output
 * survives only when the child exited with 0.
 */
#include "platform/maps/ChildProcessCall.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace ChildProcessCall {

namespace {

constexpr int kPollMilliseconds = 100;

void writeAll(int descriptor, const std::string& bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, left);
        if (written < 0 && errno == EINTR) continue;
        // An exit status other than 0 reaches the parent as Crashed with signal 0, so partly
        // written bytes are thrown away.
        if (written <= 0) _exit(3);
        next += written;
        left -= static_cast<std::size_t>(written);
    }
}

// The child's whole life: no destructors, no exit handlers of the parent's.
[[noreturn]] void runChild(const std::function<std::string()>& work, int output) {
    std::string bytes;
    try {
        bytes = work();
    } catch (...) {
        _exit(2);
    }
    writeAll(output, bytes);
    _exit(0);
}

}  // namespace

Outcome run(const std::function<std::string()>& work, std::chrono::milliseconds limit,
            const std::function<bool()>& abandon) {
    Outcome outcome;
    int pipe[2];
    // The outcome starts as CannotStart, which is what a failed pipe or fork returns.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return outcome;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return outcome;
    }
    // Each side closes the pipe end it does not use. Were the parent to keep its write end, read
    // would never report end of file.
    if (child == 0) {
        ::close(pipe[0]);
        runChild(work, pipe[1]);
    }
    ::close(pipe[1]);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    outcome.end = Outcome::End::Finished;
    char buffer[65536];
    while (true) {
        if (abandon()) {
            outcome.end = Outcome::End::Abandoned;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.end = Outcome::End::TimedOut;
            break;
        }
        pollfd ready{pipe[0], POLLIN, 0};
        // A timeout gives 0 and an interrupted wait gives -1; both return to the top, so a silent
        // child cannot hold off the abandon and deadline checks.
        if (::poll(&ready, 1, kPollMilliseconds) <= 0) continue;
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;  // the child is done with its output
        outcome.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    if (outcome.end != Outcome::End::Finished) ::kill(child, SIGKILL);
    int status = 0;
    // Reaping is needed for killed children too, or they stay behind as zombies; an interrupted
    // wait is repeated.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (outcome.end != Outcome::End::Finished) {
        outcome.output.clear();
    } else if (WIFSIGNALED(status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // A sanitized build reports the fault and exits with an error instead.
        outcome.end = Outcome::End::Crashed;
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        outcome.output.clear();
    }
    return outcome;
}

}  // namespace ChildProcessCall
