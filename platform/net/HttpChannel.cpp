/*
 * Feeds queued requests one at a time to a blocking transfer on a single worker thread and posts
 * each outcome to the main run loop. One mutex guards the queue and the busy and ended flags, and
 * one condition variable wakes both the worker and the callers waiting for it to be idle. Closing
 * sets a deadline, which the transfer in flight sees through its cancellation callback.
 */
#include "platform/net/HttpChannel.h"

#include <chrono>

#include "platform/foundation/Dispatch.h"

namespace {
// Wall time, not the application's clock: the grace is the process's own.
std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A read answers nobody once its channel closes; a write carries what the user asked for.
bool isRead(const CurlRequest& request) { return request.method == "GET"; }
}  // namespace

HttpChannel::HttpChannel() {
    initialiseCurlOnce();  // on this thread, not the worker's
    worker_ = std::thread([this] { work(); });
    tie_ = RunLoop::main().tieWorker([this] { closeChannel(); });
}

HttpChannel::~HttpChannel() {
    tie_.reset();
    closeChannel();
}

void HttpChannel::closeChannel() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        // The grace of 2 seconds becomes 2,000,000,000 ns. Until this store the deadline is the
        // largest int64, so the time tests in work() cannot pass.
        giveUpAtNs_ = steadyNowNs() + static_cast<std::int64_t>(kClosingGraceSeconds * 1e9);
    }
    changed_.notify_all();
    // Joined without the lock, which the worker still needs to take before it can end.
    worker_.join();
}

void HttpChannel::send(CurlRequest request, Completion completion) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Item{std::move(request), std::move(completion)});
    }
    changed_.notify_all();
}

void HttpChannel::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // ended_ releases a waiter whose request was queued too late for the worker to take.
    changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || ended_; });
}

void HttpChannel::work() {
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                std::erase_if(queue_, [](const Item& queued) { return isRead(queued.request); });
            // Stopping, and everything queued was sent or the rest is cancelled.
            if (stopping_ && (queue_.empty() || steadyNowNs() >= giveUpAtNs_)) {
                ended_ = true;
                changed_.notify_all();
                return;
            }
            item = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
        }
        item.request.cancelled = [this, read = isRead(item.request), own = std::move(item.request.cancelled)] {
            return (read && stopping_) || steadyNowNs() >= giveUpAtNs_ || (own && own());
        };
        auto outcome = std::make_shared<CurlOutcome>(performCurlRequest(item.request));
        if (item.completion)
            dispatch_async_main([completion = std::move(item.completion), outcome] { completion(*outcome); });
        {
            std::lock_guard lock(mutex_);
            // Cleared only after the completion was posted, so waitUntilIdle cannot return ahead
            // of it.
            busy_ = false;
        }
        changed_.notify_all();
    }
}
