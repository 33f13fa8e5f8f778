/*
 * Lets four threads write to the log at once during a capture, then checks that the capture holds
 * just the lines written between start and stop. Capture and the echo to stderr are switches of
 * the whole process, so the test turns the echo back on when the writing is done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/foundation/SystemLog.h"

TEST(SystemLog, CapturesWholeLinesFromSeveralThreadsUntilStopped) {
    SystemLog::setEchoToStderr(false);
    SystemLog::write("before");
    SystemLog::startCapture();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) SystemLog::write("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    SystemLog::stopCapture();
    SystemLog::write("after");
    SystemLog::setEchoToStderr(true);

    auto lines = SystemLog::captured();
    // Four threads times 100 lines; "before" and "after" fall outside the capture.
    ASSERT_EQ(lines.size(), 400u);
    for (int t = 0; t < 4; ++t) {
        // Each thread's lines arrive whole and in its own order.
        auto prefix = "thread " + std::to_string(t) + " ";
        std::vector<std::string> own;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(own),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        ASSERT_EQ(own.size(), 100u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(own[i], prefix + "line " + std::to_string(i));
    }

    // A new capture starts empty and discards the lines of the last one.
    SystemLog::startCapture();
    EXPECT_TRUE(SystemLog::captured().empty());
    SystemLog::stopCapture();
}
