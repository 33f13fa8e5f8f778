/*
 * Checks the bookkeeping of background tasks (ids, ending, expiry) and the replaceable source of
 * random numbers. The tasks live in one shared object, and the exact ids expected, counted from 1,
 * hold only if each case finds that count at its start.
 */
#include <set>

#include "tests/platform/location/LocationTestSupport.h"

namespace {
class UIBackgroundTasksTest : public LocationTest {
protected:
    UIBackgroundTasks& tasks = UIBackgroundTasks::shared();
};
}  // namespace

TEST_F(UIBackgroundTasksTest, TasksStayOpenUntilEndedAndNeverExpireByThemselves) {
    int expired = 0;
    auto first = tasks.beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    auto second = tasks.beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    advance(24 * 3600);
    EXPECT_EQ(tasks.openTasks(), (std::vector<UIBackgroundTaskIdentifier>{1, 2}));
    EXPECT_EQ(expired, 0);

    tasks.endBackgroundTask(first);
    // Ending a task twice, or ending the invalid id, changes nothing: task 2 stays open and the
    // count of begun tasks stays 2.
    tasks.endBackgroundTask(first);
    tasks.endBackgroundTask(UIBackgroundTaskInvalid);
    EXPECT_EQ(tasks.openTasks(), (std::vector<UIBackgroundTaskIdentifier>{2}));
    EXPECT_EQ(tasks.begunCount(), 2u);
}

TEST_F(UIBackgroundTasksTest, TheDriverExpiresTasksThroughTheirHandlers) {
    std::vector<UIBackgroundTaskIdentifier> heard;
    UIBackgroundTaskIdentifier a = 0, b = 0, c = 0;
    // The handler captures a by reference because the id is assigned only once this call has
    // returned; a copy would hold 0.
    a = tasks.beginBackgroundTaskWithExpirationHandler([&] {
        heard.push_back(a);
        tasks.endBackgroundTask(a);
    });
    b = tasks.beginBackgroundTaskWithExpirationHandler([&] { heard.push_back(b); });  // forgets to end it
    c = tasks.beginBackgroundTaskWithExpirationHandler([&] {
        heard.push_back(c);
        tasks.endBackgroundTask(c);
        tasks.beginBackgroundTaskWithExpirationHandler({});  // begun during the expiry: stays open
    });

    EXPECT_TRUE(tasks.expire(b));
    EXPECT_FALSE(tasks.isOpen(b));  // ended for it
    // The task is closed by now, so this returns false and runs no handler, which is why b stands
    // just once in heard.
    EXPECT_FALSE(tasks.expire(b));
    tasks.expireAll();
    EXPECT_EQ(heard, (std::vector<UIBackgroundTaskIdentifier>{b, a, c}));
    EXPECT_EQ(tasks.openTasks(), (std::vector<UIBackgroundTaskIdentifier>{4}));
}

TEST_F(UIBackgroundTasksTest, RandomValuesComeFromTheInstalledGenerator) {
    std::uint32_t next = 7;
    // The generator refers to the local next, so it must be uninstalled before next goes out of
    // scope.
    Arc4Random::setGenerator([&] { return next++; });
    EXPECT_EQ(arc4random(), 7u);
    EXPECT_EQ(arc4random(), 8u);
    Arc4Random::reset();
    std::set<std::uint32_t> values;
    for (int i = 0; i < 8; ++i) values.insert(arc4random());
    EXPECT_GT(values.size(), 1u);  // the device's own source again
}
