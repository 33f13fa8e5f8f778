#pragma once
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimer.h"

// Calls a completion exactly once, on the main run loop: with the first answer
// that arrives, or with the timeout's answer when none came in time. Answers
// after that are dropped. Services whose backends may answer late, twice, from
// another thread or never put one of these in front of their callers.
template <class... Args>
class MainThreadCompletion : public std::enable_shared_from_this<MainThreadCompletion<Args...>> {
public:
    using Completion = std::function<void(Args...)>;

    explicit MainThreadCompletion(Completion completion) : completion_(std::move(completion)) {}

    // Main thread: answers with `timeoutAnswer` after `seconds` on the run-loop clock.
    void startTimeout(double seconds, Args... timeoutAnswer) {
        auto self = this->shared_from_this();
        timer_ = NSTimer::scheduledTimerWithTimeInterval(
            seconds, false, [self, answer = std::make_tuple(std::move(timeoutAnswer)...)](NSTimer&) {
                std::apply([&self](const auto&... args) { self->finish(args...); }, answer);
            });
    }

    // A callback for the backend: callable from any thread, any number of
    // times; each call posts to the main run loop, where only the first counts.
    Completion answerFromAnyThread() {
        auto self = this->shared_from_this();
        return [self](Args... args) {
            dispatch_async_main([self, answer = std::make_tuple(std::move(args)...)]() mutable {
                std::apply([&self](auto&... a) { self->finish(std::move(a)...); }, answer);
            });
        };
    }

    bool isFinished() const { return finished_; }

    // Main thread.
    void finish(Args... args) {
        if (finished_) return;
        finished_ = true;
        if (timer_) timer_->invalidate();  // releases the timer's hold on this object
        timer_.reset();
        auto completion = std::move(completion_);
        completion_ = nullptr;
        if (completion) completion(std::move(args)...);
    }

private:
    Completion completion_;
    std::shared_ptr<NSTimer> timer_;
    bool finished_ = false;
};
