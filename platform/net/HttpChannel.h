#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/net/CurlTransfer.h"

// A queue of HTTP requests sent one at a time, in the order they were queued,
// on a worker thread of its own; each completion runs on the main run loop.
// A web API client that must never let an older write land after a newer one
// sends all its requests through one channel. The worker is tied to the main
// run loop: closing it closes the channel as its destructor does, and a
// channel closed sends nothing more.
class HttpChannel {
public:
    using Completion = std::function<void(const CurlOutcome&)>;

    // The longest a channel being destroyed (at exit, say) goes on sending the
    // writes that are queued, which the user asked for: then what is left is
    // cancelled, so an unresponsive server never holds the process.
    static constexpr double kClosingGraceSeconds = 2;

    HttpChannel();
    // Cancels the reads (GET) queued or in flight at once, sends the writes
    // for at most the grace, cancels the rest, then stops; completions not yet
    // run are dropped with the run loop they were posted to.
    ~HttpChannel();
    HttpChannel(const HttpChannel&) = delete;
    HttpChannel& operator=(const HttpChannel&) = delete;

    void send(CurlRequest request, Completion completion);

    // Blocks until every queued request has been sent and its completion
    // posted to the main run loop (tests, shutdown). Never call it from a completion.
    void waitUntilIdle();

private:
    struct Item {
        CurlRequest request;
        Completion completion;
    };
    void work();
    // Ends the worker as the destructor says and waits for it; then does nothing.
    void closeChannel();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> queue_;
    bool busy_ = false;
    bool ended_ = false;  // the worker has ended: what is queued now is never sent
    std::atomic<bool> stopping_{false};  // also read by a transfer in flight, without the lock
    // Once stopping: the steady-clock time after which nothing more is sent.
    std::atomic<std::int64_t> giveUpAtNs_{std::numeric_limits<std::int64_t>::max()};
    std::thread worker_;
    std::unique_ptr<RunLoop::WorkerTie> tie_;
};
