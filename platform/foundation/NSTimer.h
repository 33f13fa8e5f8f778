#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/RunLoop.h"

// A timer on the main run loop. A repeating timer keeps, among entries due at
// one instant, the place its creation gave it (see RunLoop). The run loop keeps
// a scheduled timer alive until it is invalidated; invalidating also releases
// the block, so a block that captures the timer's owner does not keep that
// owner alive.
class NSTimer : public std::enable_shared_from_this<NSTimer> {
public:
    // A repeating timer with an interval <= 0 uses 0.0001 s instead; a one-shot
    // timer with an interval <= 0 fires on the next turn.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(
        double interval, bool repeats, std::function<void(NSTimer&)> block);

    // Runs the block now. A one-shot timer becomes invalid; a repeating one
    // keeps its schedule. Does nothing on an invalid timer.
    void fire();
    void invalidate();
    bool isValid() const { return valid_; }
    double timeInterval() const { return interval_; }
    // The next instant the timer fires (the last one once it is invalid).
    NSDate fireDate() const { return NSDate::dateWithTimeIntervalSince1970(due()); }

private:
    // Only the factory constructs, so every timer is owned by a shared_ptr.
    struct Token {
        explicit Token() = default;
    };

public:
    NSTimer(Token, double interval, bool repeats, std::function<void(NSTimer&)> block);

private:
    friend class RunLoop;
    void fireFromRunLoop();
    double due() const { return anchor_ + static_cast<double>(n_) * interval_; }
    void schedule();
    void runBlock();
    // Leaves the run loop's hands without touching the run loop (it is being cleared).
    void drop();

    double interval_;
    bool repeats_;
    std::function<void(NSTimer&)> block_;
    bool valid_ = true;
    // The n-th due instant is anchor_ + n * interval_, so repeating never drifts.
    double anchor_ = 0;
    std::uint64_t n_ = 1;
    // Its place in the run loop's scheduling order, taken once at creation.
    std::uint64_t order_ = 0;
    std::optional<RunLoop::Key> pendingKey_;
};
