#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"

namespace {
// What ran, and at which offset from the start of the test.
class RunLoopTest : public DrivloTest {
protected:
    std::vector<std::pair<std::string, double>> log;
    std::function<void()> record(std::string label) {
        return [this, label] { log.emplace_back(label, clock().now() - kStartTime); };
    }
    RunLoop& loop() { return RunLoop::main(); }
};
using Log = std::vector<std::pair<std::string, double>>;
}  // namespace

TEST_F(RunLoopTest, MixedEventsRunInTimeOrderAtTheirOwnInstants) {
    auto oneShot = NSTimer::scheduledTimerWithTimeInterval(2, false, [&](NSTimer&) { record("timer")(); });
    loop().postAfter(3, record("after3"));
    auto repeating = NSTimer::scheduledTimerWithTimeInterval(1.5, true, [&](NSTimer&) { record("repeat")(); });
    dispatch_after_main(1, record("after1"));
    dispatch_async_main(record("post"));

    loop().advance(4);

    // At 3 s the delayed block was scheduled before the repeat's second turn.
    EXPECT_EQ(log, (Log{{"post", 0}, {"after1", 1}, {"repeat", 1.5}, {"timer", 2}, {"after3", 3}, {"repeat", 3}}));
    EXPECT_EQ(clock().now(), kStartTime + 4);
}

TEST_F(RunLoopTest, EventsDueAtTheSameInstantRunInSchedulingOrder) {
    loop().postAfter(2, record("a"));
    auto t = NSTimer::scheduledTimerWithTimeInterval(2, false, [&](NSTimer&) { record("timer")(); });
    dispatch_after_main(2, record("b"));
    loop().post(record("now1"));
    loop().postAfter(-5, record("now2"));  // a past delay means "next turn"
    loop().postAfter(0, record("now3"));

    loop().advance(2);

    EXPECT_EQ(log, (Log{{"now1", 0}, {"now2", 0}, {"now3", 0}, {"a", 2}, {"timer", 2}, {"b", 2}}));
}

TEST_F(RunLoopTest, PostNeverRunsInsideTheCall) {
    bool ran = false;
    loop().post([&] { ran = true; });
    dispatch_async_main([&] { ran = true; });
    EXPECT_FALSE(ran);
    loop().advance(0);
    EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, BlocksScheduledWhileAdvancingRunWhenTheyFallInsideTheWindow) {
    loop().postAfter(1, [&] {
        record("first")();
        loop().post(record("posted"));
        loop().postAfter(1, record("inside"));
        loop().postAfter(5, record("outside"));
    });

    loop().advance(3);
    EXPECT_EQ(log, (Log{{"first", 1}, {"posted", 1}, {"inside", 2}}));
    EXPECT_EQ(clock().now(), kStartTime + 3);

    loop().advance(3);
    EXPECT_EQ(log.back(), (std::pair<std::string, double>{"outside", 6}));
}

TEST_F(RunLoopTest, RunUntilIdleRunsChainedPostsWithoutMovingTheClock) {
    loop().postAfter(1, record("later"));
    loop().post([&] {
        record("one")();
        loop().post([&] {
            record("two")();
            loop().post(record("three"));
        });
    });

    loop().runUntilIdle();

    EXPECT_EQ(log, (Log{{"one", 0}, {"two", 0}, {"three", 0}}));
    EXPECT_EQ(clock().now(), kStartTime);
}

TEST_F(RunLoopTest, ResetMainDropsPendingBlocksAndTimers) {
    loop().post(record("post"));
    loop().postAfter(1, record("after"));
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { record("timer")(); });

    RunLoop::resetMain();
    loop().advance(5);

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(timer->isValid());
    timer->invalidate();  // harmless after the drop
}

TEST_F(RunLoopTest, AdvanceRefusesTheRealClockAndNegativeSpans) {
    EXPECT_THROW(loop().advance(-1), std::invalid_argument);
    Clock::setCurrent(std::make_shared<RealClock>());
    EXPECT_THROW(loop().advance(1), std::logic_error);
}

TEST_F(RunLoopTest, PostingFromOtherThreadsIsSafeAndKeepsEachThreadsOrder) {
    constexpr int kThreads = 4, kPosts = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) dispatch_async_main([&, t, i] { seen[t].push_back(i); });
        });
    for (auto& th : threads) th.join();

    loop().runUntilIdle();

    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts));
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end()));
    }
}

TEST_F(RunLoopTest, RealClockRunReturnsOnStopAndRunUntilOnItsDeadline) {
    Clock::setCurrent(std::make_shared<RealClock>());

    // A far-away block must neither run nor keep runUntil waiting past a deadline already reached.
    bool farRan = false;
    loop().postAfter(3600, [&] { farRan = true; });
    loop().runUntil(NSDate::date());
    EXPECT_FALSE(farRan);

    // A post from another thread wakes the sleeping loop; its block stops it.
    bool ran = false;
    std::thread poster([&] {
        loop().post([&] {
            ran = true;
            loop().stop();
        });
    });
    loop().run();
    poster.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(farRan);

    EXPECT_THROW(
        {
            Clock::setCurrent(std::make_shared<VirtualClock>(kStartTime));
            loop().run();
        },
        std::logic_error);
}
