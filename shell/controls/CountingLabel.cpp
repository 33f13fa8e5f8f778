/*
 * Runs a repeating timer that works out the shown number from elapsed time rather than from a
 * count of ticks, so late ticks make the steps coarser but not the count longer. A new count
 * invalidates the former timer first, and so does destruction.
 */
#include "shell/controls/CountingLabel.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/StringFormat.h"

CountingLabel::~CountingLabel() {
    if (timer_) timer_->invalidate();
}

void CountingLabel::countFrom(double from, double to, double duration) {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Written as a negation so that a NaN duration also takes this branch, along with zero and
    // negative ones.
    if (!(duration > 0)) {
        show(to);
        return;
    }
    show(from);
    const double start = Clock::current().now();
    // The timer's block holds the label weakly, so a running count does not keep it alive.
    std::weak_ptr<UIView> weak = weak_from_this();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(1 / kStepsPerSecond, true,
                                                     [weak, from, to, start, duration](NSTimer& timer) {
        auto self = std::static_pointer_cast<CountingLabel>(weak.lock());
        if (!self) {
            timer.invalidate();
            return;
        }
        // Counting from 10 to 20 over 2 seconds, a tick at 0.5 seconds has progress 0.25 and shows
        // 12.5. The clamp keeps a late last tick from running past the target.
        const double progress = std::clamp((Clock::current().now() - start) / duration, 0.0, 1.0);
        self->show(from + (to - from) * progress);
        if (progress >= 1) timer.invalidate();
    });
}

bool CountingLabel::isCounting() const { return timer_ && timer_->isValid(); }

void CountingLabel::show(double value) { setText(stringWithFormat(format_, value)); }
