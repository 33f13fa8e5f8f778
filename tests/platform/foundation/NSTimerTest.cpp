/*
 * Drives timers by advancing the main run loop by hand and reads firing instants from the test
 * clock, so an hour of ticks needs no real waiting. Scheduling leaves the run loop holding the
 * timer until it is invalidated or, if it is one-shot, has fired. A repeating timer keeps to the
 * grid set when it was scheduled, and neither a firing by hand nor a late one shifts the following
 * due times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/foundation/NSTimer.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"

namespace {
class NSTimerTest : public DrivloTest {
protected:
    void advance(double s) { RunLoop::main().advance(s); }
};
}  // namespace

TEST_F(NSTimerTest, RepeatingTimerFiresOncePerIntervalWithoutDrift) {
    std::vector<double> fired;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.1, true, [&](NSTimer&) { fired.push_back(clock().now()); });

    // The extra 0.05 ends the run halfway between two ticks, so rounding cannot decide whether
    // tick 36000 is counted.
    advance(3600.05);

    ASSERT_EQ(fired.size(), 36000u);
    // Adding 0.1 to an instant near 1.7e9 rounds by ~1e-7 each time; summed
    // over the hour that would be milliseconds off.
    for (size_t k = 0; k < fired.size(); k += 997)
        EXPECT_NEAR(fired[k] - kStartTime, 0.1 * static_cast<double>(k + 1), 1e-6) << k;
    EXPECT_NEAR(fired.back() - kStartTime, 3600.0, 1e-6);
    EXPECT_NEAR(timer->fireDate().timeIntervalSince1970() - kStartTime, 3600.1, 1e-6);
    EXPECT_TRUE(std::is_sorted(fired.begin(), fired.end()));
}

TEST_F(NSTimerTest, SeveralIntervalsInOneAdvanceInterleaveWithOtherEvents) {
    std::vector<std::string> order;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { order.push_back("tick"); });
    RunLoop::main().postAfter(2.5, [&] { order.push_back("block"); });

    // Ticks fall at 1, 2 and 3 seconds and the block at 2.5, so the block must run between the
    // second and third tick.
    advance(3.5);

    EXPECT_EQ(order, (std::vector<std::string>{"tick", "tick", "block", "tick"}));
}

TEST_F(NSTimerTest, FireByHandRunsNowAndOnlyEndsAOneShotTimer) {
    for (bool repeats : {false, true}) {
        SCOPED_TRACE(repeats ? "repeating" : "one-shot");
        RunLoop::resetMain();
        int count = 0;
        auto timer = NSTimer::scheduledTimerWithTimeInterval(10, repeats, [&](NSTimer&) { ++count; });
        const NSDate due = timer->fireDate();

        timer->fire();
        EXPECT_EQ(count, 1);
        EXPECT_EQ(timer->isValid(), repeats);
        // Firing by hand leaves the schedule alone: the due date stays 10 seconds after creation.
        EXPECT_EQ(timer->fireDate(), due);

        advance(10);
        EXPECT_EQ(count, repeats ? 2 : 1);
        timer->fire();  // a no-op on an invalid timer
        // A repeating timer has now run by hand, on schedule and by hand again, which makes 3. The
        // one-shot timer ended with its first firing and stays at 1.
        EXPECT_EQ(count, repeats ? 3 : 1);
        timer->invalidate();
    }
}

TEST_F(NSTimerTest, InvalidateInsideItsOwnBlockStopsItAndReleasesTheBlock) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<NSTimer> weak;
    {
        auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [captured](NSTimer& t) {
            if (++*captured == 3) {
                t.invalidate();
                EXPECT_FALSE(t.isValid());
                ++*captured;  // the block's captures stay usable until it returns
            }
        });
        // Once this scope closes, the test holds no strong reference and only the run loop keeps
        // the timer alive.
        weak = timer;
    }

    advance(10);

    // The third tick raises the counter to 3 and then to 4; the remaining seven seconds add
    // nothing.
    EXPECT_EQ(*captured, 4);
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(NSTimerTest, RunLoopKeepsAScheduledTimerAliveUntilInvalidated) {
    int count = 0;
    std::weak_ptr<NSTimer> repeating = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { ++count; });
    std::weak_ptr<NSTimer> oneShot = NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) { ++count; });

    advance(2);
    // Two ticks of the repeating timer and one of the one-shot timer.
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(oneShot.expired());  // done, so the run loop let it go
    ASSERT_FALSE(repeating.expired());

    // The strong pointer from lock() dies with this statement, so the next check sees whether the
    // run loop has let go too.
    repeating.lock()->invalidate();
    EXPECT_TRUE(repeating.expired());
    advance(5);
    EXPECT_EQ(count, 3);
}

TEST_F(NSTimerTest, NonPositiveIntervals) {
    int repeats = 0, once = 0;
    auto fast = NSTimer::scheduledTimerWithTimeInterval(0, true, [&](NSTimer&) { ++repeats; });
    auto now = NSTimer::scheduledTimerWithTimeInterval(-1, false, [&](NSTimer&) { ++once; });
    // A zero interval is raised to 0.0001 seconds; a repeating timer without a positive interval
    // would never let the clock move on.
    EXPECT_EQ(fast->timeInterval(), 0.0001);

    RunLoop::main().runUntilIdle();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeats, 0);

    // 0.00105 / 0.0001 is 10.5, so ten ticks are due and the end lies well clear of the eleventh.
    advance(0.00105);
    EXPECT_EQ(repeats, 10);
    fast->invalidate();
}

TEST_F(NSTimerTest, ClockMovedByHandSkipsTheInstantsItJumpedOver) {
    int count = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { ++count; });

    clock().set(kStartTime + 100.5);
    RunLoop::main().runUntilIdle();

    // The jump passes 100 due instants but gives a single firing. The next one is due at 101, on
    // the original grid, and not at 101.5.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(timer->fireDate().timeIntervalSince1970(), kStartTime + 101);
    timer->invalidate();
}
