#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/NSDate.h"

class NSTimer;

// The one main run loop: device input, posted blocks, delayed blocks and
// timers, each run at its due instant on the installed clock.
//
// Entries due at the same instant run in this order, as on the phone:
//  1. device input (location fixes, postInputAt): a fix that is due has
//     arrived before any work that reads it;
//  2. timers and posted blocks, in the order in which they were first
//     scheduled. A repeating timer keeps the place its creation gave it every
//     time it fires, whatever its period: of two timers due together, the one
//     made first fires first, every time.
// Within each group, earlier scheduling runs first.
//
// Any thread may post; the blocks run on the thread that calls advance,
// runUntilIdle, runUntil or run.
//
// The application closes the main run loop when it is done, before the
// process's static objects go: the worker threads tied to it (see tieWorker)
// are stopped and waited for, and from then on whatever is posted, from any
// thread, is dropped unrun, without reading the clock. So no worker outlives
// the run loop or posts into one that is being torn down.
class RunLoop {
public:
    // Where a pending entry stands: its instant, its group, and its place in
    // scheduling order.
    enum class Lane : std::uint8_t { Input, Work };
    struct Key {
        double due;
        Lane lane;
        std::uint64_t order;
        bool operator<(const Key& other) const {
            if (due != other.due) return due < other.due;
            if (lane != other.lane) return lane < other.lane;
            return order < other.order;
        }
        bool operator==(const Key&) const = default;
    };

    static RunLoop& main();
    // Drops every pending block and timer (the dropped timers become invalid)
    // and opens the run loop again if it was closed.
    static void resetMain();

    // A worker thread's tie to the run loop it posts to; see tieWorker.
    class WorkerTie {
    public:
        // Lets go: waits for a stop under way, and the worker is never stopped by the run loop after.
        ~WorkerTie();
        WorkerTie(const WorkerTie&) = delete;
        WorkerTie& operator=(const WorkerTie&) = delete;

    private:
        friend class RunLoop;
        struct State {
            std::mutex mutex;
            std::function<void()> stop;
        };
        explicit WorkerTie(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };
    // Ties a worker thread that posts here to the run loop's life: close()
    // calls `stop`, which must end the worker's work and wait for its thread.
    // The worker's owner keeps the tie while the thread may run and lets it
    // go before it stops the thread itself. On a closed run loop `stop` is
    // called at once.
    [[nodiscard]] std::unique_ptr<WorkerTie> tieWorker(std::function<void()> stop);

    // The application is done with this run loop: it stops the workers tied to
    // it (each waited for in turn), drops every pending block and timer, and
    // makes a run under way return; from then on posting drops the block and
    // the runs run nothing. Main thread; a second call does nothing more.
    void close();
    bool isClosed() const { return closed_.load(); }

    // Runs `block` on a later turn, never inside this call.
    void post(std::function<void()> block);
    // Runs `block` once `seconds` have passed (negative or NaN counts as 0).
    void postAfter(double seconds, std::function<void()> block);
    // Device input due at `instant` (seconds since 1970, on the installed
    // clock; a past instant means the next turn). It runs before the timers
    // and blocks due at that instant. The key cancels it while it is pending.
    Key postInputAt(double instant, std::function<void()> block);
    // Removes a pending entry; a key no longer pending is ignored.
    void cancel(const Key& key);

    // Virtual clock only: runs in time order everything that falls due up to
    // now + seconds, including what those blocks schedule inside the window,
    // with the clock set to each event's instant; then leaves the clock at
    // now + seconds. Throws std::logic_error on the real clock and
    // std::invalid_argument for a negative or NaN span.
    void advance(double seconds);
    // Runs everything due now, including blocks posted by those blocks,
    // without moving the clock.
    void runUntilIdle();
    // The due instant of the earliest pending block or timer; nothing when
    // none is pending. Lets a caller on a virtual clock advance straight to it.
    std::optional<NSDate> nextDueDate();

    // Real clock only (std::logic_error on a virtual clock): sleep until each
    // next event and run it, until `deadline` or until stop().
    void runUntil(NSDate deadline);
    void run();
    // Makes the running (or next) run/runUntil return; safe from any thread.
    void stop();

private:
    friend class NSTimer;
    struct Entry {
        std::function<void()> block;
        std::shared_ptr<NSTimer> timer;
    };

    RunLoop() = default;
    // A new place in scheduling order; a repeating timer takes one at its creation.
    std::uint64_t nextOrder();
    Key schedule(double due, Lane lane, std::uint64_t order, Entry entry);
    void clear();
    static void stopWorker(WorkerTie::State& worker);
    static void dropEntries(std::map<Key, Entry>& entries);
    // Takes the first entry due at or before `limit`, if any.
    bool takeDue(double limit, Key& key, Entry& entry);
    static void runEntry(Entry& entry);
    void runLoop(double deadline);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, Entry> pending_;
    // Nodes of entries taken to run, emptied, kept for reuse.
    static constexpr std::size_t kSpareNodes = 8;
    std::vector<std::map<Key, Entry>::node_type> spareNodes_;
    // Never reset, so a stale key never matches a new entry (a repeating timer
    // reuses its order only with a later instant).
    std::uint64_t nextOrder_ = 0;
    std::uint64_t changes_ = 0;  // bumped on every schedule/stop to wake a sleeping run
    bool stopRequested_ = false;
    std::atomic<bool> closed_{false};  // set and cleared with mutex_ held; read without
    std::vector<std::weak_ptr<WorkerTie::State>> workers_;
};
