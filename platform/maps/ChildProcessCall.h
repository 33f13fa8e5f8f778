#pragma once
#include <chrono>
#include <functional>
#include <string>

// Runs a piece of work in a child process, a copy of this one made by fork,
// and hands back the bytes it returned: for code that trusts outside data
// (the road router over its files), so a crash there ends only the child.
// The work runs in the child alone, with the one thread that forked: it only
// computes over memory it was given, and neither logs nor posts anywhere.
namespace ChildProcessCall {

struct Outcome {
    enum class End { Finished, Crashed, TimedOut, Abandoned, CannotStart };
    End end = End::CannotStart;
    int signal = 0;      // Crashed: the signal that ended the child, 0 if it exited with an error
    std::string output;  // Finished: what the work returned
};

// Waits for the child at most `limit`, asking `abandon` now and then; the
// child is killed when the limit passes or `abandon` says true.
Outcome run(const std::function<std::string()>& work, std::chrono::milliseconds limit,
            const std::function<bool()>& abandon);

}  // namespace ChildProcessCall
