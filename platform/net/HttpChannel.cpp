#include "platform/net/HttpChannel.h"

#include "platform/foundation/Dispatch.h"

HttpChannel::HttpChannel() {
    initialiseCurlOnce();  // on this thread, not the worker's
    worker_ = std::thread([this] { work(); });
}

HttpChannel::~HttpChannel() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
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
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void HttpChannel::work() {
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything queued was sent
            item = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
        }
        auto outcome = std::make_shared<CurlOutcome>(performCurlRequest(item.request));
        if (item.completion)
            dispatch_async_main([completion = std::move(item.completion), outcome] { completion(*outcome); });
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        changed_.notify_all();
    }
}
