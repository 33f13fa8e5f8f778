#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/foundation/NSDate.h"

class NSTimer;

// The one main run loop: posted blocks, delayed blocks and timers, each run at
// its due instant on the installed clock, ties in scheduling order.
//
// Any thread may post; the blocks run on the thread that calls advance,
// runUntilIdle, runUntil or run.
class RunLoop {
public:
    static RunLoop& main();
    // Drops every pending block and timer (the dropped timers become invalid).
    static void resetMain();

    // Runs `block` on a later turn, never inside this call.
    void post(std::function<void()> block);
    // Runs `block` once `seconds` have passed (negative or NaN counts as 0).
    void postAfter(double seconds, std::function<void()> block);

    // Virtual clock only: runs in time order everything that falls due up to
    // now + seconds, including what those blocks schedule inside the window,
    // with the clock set to each event's instant; then leaves the clock at
    // now + seconds. Throws std::logic_error on the real clock and
    // std::invalid_argument for a negative or NaN span.
    void advance(double seconds);
    // Runs everything due now, including blocks posted by those blocks,
    // without moving the clock.
    void runUntilIdle();

    // Real clock only (std::logic_error on a virtual clock): sleep until each
    // next event and run it, until `deadline` or until stop().
    void runUntil(NSDate deadline);
    void run();
    // Makes the running (or next) run/runUntil return; safe from any thread.
    void stop();

private:
    friend class NSTimer;
    using Key = std::pair<double, std::uint64_t>;  // due instant, scheduling order
    struct Entry {
        std::function<void()> block;
        std::shared_ptr<NSTimer> timer;
    };

    RunLoop() = default;
    Key schedule(double due, Entry entry);
    // Removes a pending entry; a key no longer pending is ignored.
    void cancel(const Key& key);
    void clear();
    // Takes the first entry due at or before `limit`, if any.
    bool takeDue(double limit, Key& key, Entry& entry);
    static void runEntry(Entry& entry);
    void runLoop(double deadline);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, Entry> pending_;
    std::uint64_t nextSeq_ = 0;  // never reset, so a stale key never matches a new entry
    std::uint64_t changes_ = 0;  // bumped on every schedule/stop to wake a sleeping run
    bool stopRequested_ = false;
};
