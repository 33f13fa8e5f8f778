/*
 * Schedules blocks, timers and input on the main run loop, moves a virtual clock by hand, and
 * compares what ran, in order and with its time, against an expected log. Work enters through the
 * loop itself, through NSTimer or through the dispatch functions, and runs when advance() or
 * runUntilIdle() turns the loop. The loop and the current clock are shared by the whole process,
 * so some tests call resetMain() or install another clock part way. Later tests cover posting from
 * other threads, running on the real clock, and closing the loop while a worker still posts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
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
public:
    std::vector<std::pair<std::string, double>> log;
    // The block reads the clock when it runs, not when it is made, so the entry shows the instant
    // of execution. It holds a pointer to the fixture and must not run after the test ends.
    std::function<void()> record(std::string label) {
        return [this, label] { log.emplace_back(label, clock().now() - kStartTime); };
    }
    // Looked up on each call, so no test holds a reference to the loop across resetMain().
    RunLoop& loop() { return RunLoop::main(); }
    using DrivloTest::clock;
};
using Log = std::vector<std::pair<std::string, double>>;
}  // namespace

TEST_F(RunLoopTest, MixedEventsRunInTimeOrderAtTheirOwnInstants) {
    auto oneShot = NSTimer::scheduledTimerWithTimeInterval(2, false, [&](NSTimer&) { record("timer")(); });
    loop().postAfter(3, record("after3"));
    auto repeating = NSTimer::scheduledTimerWithTimeInterval(1.5, true, [&](NSTimer&) { record("repeat")(); });
    dispatch_after_main(1, record("after1"));
    dispatch_async_main(record("post"));

    // The window covers the repeating timer's turns at 1.5 and 3 s but not the next one at 4.5 s.
    loop().advance(4);

    // At 3 s the delayed block was scheduled before the repeat's second turn.
    EXPECT_EQ(log, (Log{{"post", 0}, {"after1", 1}, {"repeat", 1.5}, {"timer", 2}, {"after3", 3}, {"repeat", 3}}));
    // The clock ends at the end of the window, not at the last event, which was at 3 s.
    EXPECT_EQ(clock().now(), kStartTime + 4);
}

TEST_F(RunLoopTest, EventsDueAtTheSameInstantRunInSchedulingOrder) {
    loop().postAfter(2, record("a"));
    auto t = NSTimer::scheduledTimerWithTimeInterval(2, false, [&](NSTimer&) { record("timer")(); });
    dispatch_after_main(2, record("b"));
    loop().post(record("now1"));
    loop().postAfter(-5, record("now2"));  // a past delay means "next turn"
    loop().postAfter(0, record("now3"));

    // The three immediate entries run at offset 0 before the clock moves. The ones due at 2 s then
    // run in the order they were made, whichever function scheduled them.
    loop().advance(2);

    EXPECT_EQ(log, (Log{{"now1", 0}, {"now2", 0}, {"now3", 0}, {"a", 2}, {"timer", 2}, {"b", 2}}));
}

// Entries due together: input first, then timers and posted work in the order
// they were first scheduled, however often a repeating timer has fired since.
TEST_F(RunLoopTest, SameInstantOrderKeepsInputFirstAndEachTimersFirstPlace) {
    // One scenario: schedule sets up the work and hands its timers to the caller, span is how far
    // to advance, and the times in expected count from the start of the case.
    struct Case {
        const char* name;
        std::function<void(RunLoopTest&, std::vector<std::shared_ptr<NSTimer>>&)> schedule;
        double span;
        Log expected;
    };
    // The timer's block keeps the label as a bare pointer, so callers pass string literals.
    auto repeating = [](RunLoopTest& t, double period, const char* label) {
        return NSTimer::scheduledTimerWithTimeInterval(period, true, [&t, label](NSTimer&) { t.record(label)(); });
    };
    auto oneShot = [](RunLoopTest& t, double delay, const char* label) {
        return NSTimer::scheduledTimerWithTimeInterval(delay, false, [&t, label](NSTimer&) { t.record(label)(); });
    };
    // The 10-s pull made before the 20-s check, and the other way round: at
    // every shared instant the one made first fires first.
    Log pullFirst, checkFirst;
    // At 10 s there is just a pull. At 20 s pullFirst gets pull then check, while checkFirst gets
    // check then pull, because its pull is added after the if.
    for (int s = 10; s <= 120; s += 10) {
        pullFirst.emplace_back("pull", s);
        if (s % 20 == 0) {
            pullFirst.emplace_back("check", s);
            checkFirst.emplace_back("check", s);
        }
        checkFirst.emplace_back("pull", s);
    }
    const std::vector<Case> cases = {
        {"two repeating timers, the shorter made first",
         [&](RunLoopTest& t, auto& timers) {
             timers.push_back(repeating(t, 10, "pull"));
             timers.push_back(repeating(t, 20, "check"));
         },
         120, pullFirst},
        {"two repeating timers, the longer made first",
         [&](RunLoopTest& t, auto& timers) {
             timers.push_back(repeating(t, 20, "check"));
             timers.push_back(repeating(t, 10, "pull"));
         },
         120, checkFirst},
        {"a repeating timer keeps its place before work posted after it was made",
         [&](RunLoopTest& t, auto& timers) {
             timers.push_back(repeating(t, 10, "timer"));
             // The inner block is due at 5 + 15 = 20 s, together with the timer's second turn. The
             // timer was made earlier, so it still goes first.
             t.loop().postAfter(5, [&t] { t.loop().postAfter(15, t.record("posted at 5")); });
         },
         20, Log{{"timer", 10}, {"timer", 20}, {"posted at 5", 20}}},
        {"work posted before a timer was made runs before it",
         [&](RunLoopTest& t, auto& timers) {
             t.loop().postAfter(10, t.record("posted"));
             timers.push_back(repeating(t, 10, "timer"));
         },
         10, Log{{"posted", 10}, {"timer", 10}}},
        {"input runs before the timers and work due at its instant, whenever it was posted",
         [&](RunLoopTest& t, auto& timers) {
             timers.push_back(repeating(t, 10, "timer"));
             t.loop().postAfter(10, t.record("posted"));
             // This input is posted last of the three, at 5 s for 10 s, and still runs ahead of
             // both others.
             t.loop().postAfter(5, [&t] { t.loop().postInputAt(t.clock().now() + 5, t.record("input")); });
         },
         10, Log{{"input", 10}, {"timer", 10}, {"posted", 10}}},
        {"input that falls due inside an instant runs before the rest of it",
         [&](RunLoopTest& t, auto& timers) {
             timers.push_back(oneShot(t, 10, "first"));
             timers.push_back(oneShot(t, 10, "second"));
             // This block runs at 10 s, between the second and third timers. The input it posts is
             // due at once and overtakes the third timer, which was already waiting.
             t.loop().postAfter(10, [&t] { t.loop().postInputAt(t.clock().now(), t.record("input")); });
             timers.push_back(oneShot(t, 10, "third"));
         },
         10, Log{{"first", 10}, {"second", 10}, {"input", 10}, {"third", 10}}},
        {"input posted for a past instant runs on the next turn, inputs in posting order",
         [&](RunLoopTest& t, auto&) {
             t.loop().post(t.record("posted"));
             // An instant 30 s in the past is logged at offset 0. Both inputs pass the block
             // posted before them.
             t.loop().postInputAt(t.clock().now() - 30, t.record("late input"));
             t.loop().postInputAt(t.clock().now(), t.record("input"));
         },
         0, Log{{"late input", 0}, {"input", 0}, {"posted", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Work left over from the previous case must not reach this one.
        RunLoop::resetMain();
        log.clear();
        std::vector<std::shared_ptr<NSTimer>> timers;
        const double start = clock().now();
        c.schedule(*this, timers);
        loop().advance(c.span);
        // record() counts from the start of the test, but expected counts from the start of the
        // case. If a case starts 120 s in, an entry logged at 130 becomes 10.
        for (auto& entry : log) entry.second -= start - kStartTime;
        EXPECT_EQ(log, c.expected);
        for (auto& timer : timers) timer->invalidate();
    }
}

TEST_F(RunLoopTest, CancelledInputNeverRuns) {
    const auto key = loop().postInputAt(clock().now() + 1, record("cancelled"));
    loop().postInputAt(clock().now() + 1, record("kept"));
    // The key removes just its own entry. The other input, due at the same instant, still runs.
    loop().cancel(key);
    loop().cancel(key);  // no longer pending: ignored
    loop().advance(2);
    EXPECT_EQ(log, (Log{{"kept", 1}}));
}

TEST_F(RunLoopTest, PostNeverRunsInsideTheCall) {
    bool ran = false;
    loop().post([&] { ran = true; });
    dispatch_async_main([&] { ran = true; });
    EXPECT_FALSE(ran);
    // A zero span runs what is due now and leaves the clock where it is.
    loop().advance(0);
    EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, BlocksScheduledWhileAdvancingRunWhenTheyFallInsideTheWindow) {
    // The nested delays count from the instant this block runs: 1 + 1 = 2 s falls inside the first
    // window of 3 s, and 1 + 5 = 6 s falls outside it.
    loop().postAfter(1, [&] {
        record("first")();
        loop().post(record("posted"));
        loop().postAfter(1, record("inside"));
        loop().postAfter(5, record("outside"));
    });

    loop().advance(3);
    EXPECT_EQ(log, (Log{{"first", 1}, {"posted", 1}, {"inside", 2}}));
    EXPECT_EQ(clock().now(), kStartTime + 3);

    // This window ends exactly at 6 s, and work due at the very end of a window still runs.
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

    // Posts made by a running block are drained in the same call, but the block due at 1 s stays
    // pending because the clock does not move.
    loop().runUntilIdle();

    EXPECT_EQ(log, (Log{{"one", 0}, {"two", 0}, {"three", 0}}));
    EXPECT_EQ(clock().now(), kStartTime);
}

TEST_F(RunLoopTest, NextDueDateIsTheEarliestPendingWork) {
    EXPECT_EQ(loop().nextDueDate(), std::nullopt);
    loop().postAfter(90, record("late"));
    auto timer = NSTimer::scheduledTimerWithTimeInterval(30, true, [&](NSTimer&) { record("tick")(); });
    // A negative delay is held to the present, so the due date below is kStartTime and not a
    // second before it.
    loop().postAfter(-1, record("now"));
    EXPECT_EQ(loop().nextDueDate(), NSDate::dateWithTimeIntervalSince1970(kStartTime));

    loop().advance(0);
    EXPECT_EQ(loop().nextDueDate(), NSDate::dateWithTimeIntervalSince1970(kStartTime + 30));
    loop().advance(30);
    EXPECT_EQ(loop().nextDueDate(), NSDate::dateWithTimeIntervalSince1970(kStartTime + 60)) << "the repeat's next turn";
    // Invalidating takes the timer's turn at 60 s off the schedule, which leaves the block at 90 s
    // as the earliest.
    timer->invalidate();
    EXPECT_EQ(loop().nextDueDate(), NSDate::dateWithTimeIntervalSince1970(kStartTime + 90));
    loop().advance(60);
    EXPECT_EQ(loop().nextDueDate(), std::nullopt);
    EXPECT_EQ(log, (Log{{"now", 0}, {"tick", 30}, {"late", 90}}));
}

TEST_F(RunLoopTest, ResetMainDropsPendingBlocksAndTimers) {
    loop().post(record("post"));
    loop().postAfter(1, record("after"));
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { record("timer")(); });

    // The reset also invalidates the timer, so the handle kept here reports it as no longer valid.
    RunLoop::resetMain();
    loop().advance(5);

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(timer->isValid());
    timer->invalidate();  // harmless after the drop
}

TEST_F(RunLoopTest, AdvanceRefusesTheRealClockAndNegativeSpans) {
    EXPECT_THROW(loop().advance(-1), std::invalid_argument);
    // Real time cannot be moved by hand, so advance() throws instead of waiting.
    Clock::setCurrent(std::make_shared<RealClock>());
    EXPECT_THROW(loop().advance(1), std::logic_error);
}

TEST_F(RunLoopTest, PostingFromOtherThreadsIsSafeAndKeepsEachThreadsOrder) {
    constexpr int kThreads = 4, kPosts = 500;
    // Only the posted blocks write here, and they run on this thread inside runUntilIdle(), so no
    // lock is needed.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) dispatch_async_main([&, t, i] { seen[t].push_back(i); });
        });
    // Joining first means all 4 * 500 blocks are queued before the loop is drained.
    for (auto& th : threads) th.join();

    loop().runUntilIdle();

    for (int t = 0; t < kThreads; ++t) {
        // How the threads interleave is left open; only the order within each thread is checked.
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts));
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end()));
    }
}

TEST_F(RunLoopTest, RealClockRunReturnsOnStopAndRunUntilOnItsDeadline) {
    Clock::setCurrent(std::make_shared<RealClock>());

    // A far-away block must neither run nor keep runUntil waiting past a deadline already reached.
    bool farRan = false;
    loop().postAfter(3600, [&] { farRan = true; });
    // The deadline is the present moment, so the call has to return at once although a block is
    // pending an hour ahead.
    loop().runUntil(NSDate::date());
    EXPECT_FALSE(farRan);

    // A post from another thread wakes the sleeping loop; its block stops it.
    bool ran = false;
    // The post may land before or after run() goes to sleep. The test holds either way, because
    // the block runs on the loop and stops it from there.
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

    // run() refuses a virtual clock, the counterpart of advance() refusing the real one.
    EXPECT_THROW(
        {
            Clock::setCurrent(std::make_shared<VirtualClock>(kStartTime));
            loop().run();
        },
        std::logic_error);
}

namespace {
// A virtual clock that counts how often it is read: at exit the clock may
// already be destroyed, so a closed run loop must not read it.
class CountingClock : public VirtualClock {
public:
    using VirtualClock::VirtualClock;
    double now() const override {
        ++reads;
        return VirtualClock::now();
    }
    // Mutable because now() is const, and atomic because the clock may be read from several
    // threads.
    mutable std::atomic<int> reads{0};
};

// A worker as the platform's are: it posts its results to the main run loop
// until it is stopped, and its stop waits for its thread.
class PostingWorker {
public:
    // The posted blocks point back to this worker, so it must outlive any of them that still runs.
    PostingWorker() : thread_([this] {
        while (!stopping_) {
            dispatch_async_main([this] { ++resultsRun; });
            std::this_thread::yield();
        }
    }) {}
    ~PostingWorker() { stop(); }
    // May be called again, as the destructor does. The flag has to be set before the join, or the
    // thread would never leave its loop; after the first join the thread is no longer joinable and
    // only the count goes up.
    void stop() {
        ++stops;
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::atomic<int> resultsRun{0};
    int stops = 0;

private:
    std::atomic<bool> stopping_{false};
    // Declared last so that the flag and the counters are initialized before the thread starts
    // using them.
    std::thread thread_;
};
}  // namespace

// Quitting: closing the run loop stops the workers tied to it while they post,
// drops what is pending, and from then on whatever is posted, from any thread,
// is dropped without a look at the clock.
TEST_F(RunLoopTest, ClosingStopsTiedWorkersAndDropsWhatIsPostedThenWithoutReadingTheClock) {
    auto counting = std::make_shared<CountingClock>(kStartTime);
    Clock::setCurrent(counting);
    loop().post(record("pending"));
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { record("timer")(); });
    auto worker = std::make_unique<PostingWorker>();
    // The callback joins the worker's thread, so close() waits here while that thread may still be
    // posting.
    auto tie = loop().tieWorker([&] { worker->stop(); });
    int letGoStops = 0;
    loop().tieWorker([&] { ++letGoStops; }).reset();  // its owner let go before the close

    loop().close();

    EXPECT_TRUE(loop().isClosed());
    EXPECT_EQ(worker->stops, 1) << "the tied worker was stopped by the close";
    EXPECT_EQ(letGoStops, 0) << "a tie let go is never stopped";
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop().nextDueDate(), std::nullopt) << "what the worker posted while it stopped was dropped";
    // The baseline is taken after the close, so reads made up to that point do not count.
    const int readsAtClose = counting->reads;
    std::thread late([&] {
        dispatch_async_main(record("late post"));
        dispatch_after_main(1, record("late delay"));
        // The instant is built from kStartTime because asking the clock for it would itself add a
        // read.
        loop().postInputAt(kStartTime + 1, record("late input"));
    });
    late.join();
    loop().post(record("main post"));
    EXPECT_EQ(counting->reads, readsAtClose) << "posting into a closed run loop read the clock";
    int stoppedAtOnce = 0;
    auto lateTie = loop().tieWorker([&] { ++stoppedAtOnce; });
    EXPECT_EQ(stoppedAtOnce, 1) << "a worker tied to a closed run loop is stopped at once";
    loop().advance(5);
    loop().runUntilIdle();
    EXPECT_TRUE(log.empty());
    // The loop was never turned before the close, so none of the worker's posted blocks had a
    // chance to run.
    EXPECT_EQ(worker->resultsRun, 0);

    loop().close();  // a second close does nothing more
    EXPECT_EQ(worker->stops, 1);
    // The tie's callback uses the worker, so the tie goes first.
    tie.reset();
    worker.reset();

    // A reset is what opens the main loop again after a close.
    RunLoop::resetMain();
    EXPECT_FALSE(loop().isClosed());
    loop().post(record("reopened"));
    loop().runUntilIdle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "reopened");
}
