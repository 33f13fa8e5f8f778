#include "platform/foundation/NSTimer.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace {
// A repeating timer needs a positive interval, or it would fire forever within one instant.
constexpr double kShortestRepeat = 0.0001;
}  // namespace

NSTimer::NSTimer(Token, double interval, bool repeats, std::function<void(NSTimer&)> block)
    : interval_(repeats ? (interval > 0 ? interval : kShortestRepeat) : (interval > 0 ? interval : 0)),
      repeats_(repeats),
      block_(std::move(block)) {}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(
    double interval, bool repeats, std::function<void(NSTimer&)> block) {
    auto timer = std::make_shared<NSTimer>(Token(), interval, repeats, std::move(block));
    timer->anchor_ = Clock::current().now();
    timer->order_ = RunLoop::main().nextOrder();
    timer->schedule();
    return timer;
}

void NSTimer::schedule() {
    pendingKey_ =
        RunLoop::main().schedule(due(), RunLoop::Lane::Work, order_, RunLoop::Entry{nullptr, shared_from_this()});
}

void NSTimer::fire() {
    if (!valid_) return;
    runBlock();
    if (!repeats_) invalidate();
}

void NSTimer::fireFromRunLoop() {
    pendingKey_.reset();  // the run loop has just taken the entry
    if (!valid_) return;
    if (!repeats_) {
        fire();
        return;
    }
    // Scheduled before the block runs, so invalidating inside the block cancels it.
    // A clock moved forward by hand skips the instants it jumped over.
    double now = Clock::current().now();
    std::uint64_t next = n_ + 1;
    if (anchor_ + static_cast<double>(next) * interval_ <= now)
        next = static_cast<std::uint64_t>(std::floor((now - anchor_) / interval_)) + 1;
    while (anchor_ + static_cast<double>(next) * interval_ <= now) ++next;
    n_ = next;
    schedule();
    runBlock();
}

void NSTimer::runBlock() {
    // The block may invalidate (and so release) the timer; keep both alive
    // until it returns, and give the block back only to a timer still valid.
    auto self = shared_from_this();
    auto block = std::move(block_);
    block_ = nullptr;
    if (block) block(*this);
    if (valid_ && !block_) block_ = std::move(block);
}

void NSTimer::invalidate() {
    if (!valid_) return;
    auto self = weak_from_this().lock();
    valid_ = false;
    auto released = std::move(block_);
    block_ = nullptr;
    if (pendingKey_) {
        auto key = *pendingKey_;
        pendingKey_.reset();
        RunLoop::main().cancel(key);
    }
}

void NSTimer::drop() {
    valid_ = false;
    pendingKey_.reset();
    auto released = std::move(block_);
    block_ = nullptr;
}
