/*
 * Checks how background tasks are kept open in turn. The first task begun becomes the master and
 * stays out of the list; each later one is listed and ends the listed one before it. Tasks can
 * also be expired by the simulated system, which is announced by a notification, or ended by the
 * manager, which is not. The ids count up from 1 and are not reused, so the expected numbers tell
 * which task is meant.
 */
#include "tests/tracking/location/TrackingFixture.h"
#include "tracking/location/TrackingNotifications.h"

namespace {
class BackgroundTaskManagerTest : public TrackingFixture {
protected:
    void SetUp() override {
        TrackingFixture::SetUp();
        manager = BackgroundTaskManager::sharedBackgroundTaskManager();
        NSNotificationCenter::defaultCenter().addObserver(
            token, kBgExpirationHandlerNotification, [this](const NSNotification&) { ++expirations; });
    }
    using Ids = std::vector<UIBackgroundTaskIdentifier>;
    std::shared_ptr<BackgroundTaskManager> manager;
    UIBackgroundTasks& tasks = UIBackgroundTasks::shared();
    std::shared_ptr<int> token = std::make_shared<int>();
    int expirations = 0;
};
}  // namespace

TEST_F(BackgroundTaskManagerTest, TheMasterAndTheNewestLaterTaskStayOpen) {
    EXPECT_EQ(manager->masterTaskId(), UIBackgroundTaskInvalid);
    EXPECT_EQ(manager->beginNewBackgroundTask(), 1u);
    EXPECT_EQ(manager->masterTaskId(), 1u);
    EXPECT_TRUE(manager->bgTaskIdList().empty());
    for (UIBackgroundTaskIdentifier expected : {2, 3, 4}) EXPECT_EQ(manager->beginNewBackgroundTask(), expected);
    // Task 3 ended task 2 and task 4 ended task 3, so just the master and the newest remain.
    EXPECT_EQ(manager->bgTaskIdList(), (Ids{4}));
    EXPECT_EQ(tasks.openTasks(), (Ids{1, 4}));
}

TEST_F(BackgroundTaskManagerTest, AnExpiredTaskIsAnnouncedAndEnded) {
    manager->beginNewBackgroundTask();
    manager->beginNewBackgroundTask();
    // Task 2 is the listed one; the master is untouched by its expiry.
    tasks.expire(2);
    EXPECT_EQ(expirations, 1);
    EXPECT_TRUE(manager->bgTaskIdList().empty());
    EXPECT_EQ(tasks.openTasks(), (Ids{1}));

    // An expired master keeps its place: every later task is listed.
    tasks.expire(1);
    EXPECT_EQ(expirations, 2);
    EXPECT_TRUE(tasks.openTasks().empty());
    EXPECT_EQ(manager->masterTaskId(), 1u);
    manager->beginNewBackgroundTask();
    EXPECT_EQ(manager->bgTaskIdList(), (Ids{3}));
    EXPECT_EQ(tasks.openTasks(), (Ids{3}));
}

TEST_F(BackgroundTaskManagerTest, DrainingAllEndsTheMasterToo) {
    for (int i = 0; i < 3; ++i) manager->beginNewBackgroundTask();
    // Task 2 was already ended when task 3 began, so the list holds a single entry and this drain
    // ends nothing.
    manager->drainBGTaskList(false);  // one listed task always stays
    EXPECT_EQ(tasks.openTasks(), (Ids{1, 3}));

    manager->endAllBackgroundTasks();
    EXPECT_TRUE(tasks.openTasks().empty());
    EXPECT_TRUE(manager->bgTaskIdList().empty());
    EXPECT_EQ(manager->masterTaskId(), UIBackgroundTaskInvalid);
    // With the master id cleared, the next task takes the master's place again instead of joining
    // the list.
    EXPECT_EQ(manager->beginNewBackgroundTask(), 4u);
    EXPECT_EQ(manager->masterTaskId(), 4u);
    // Ending tasks on purpose must not look like an expiry, since detection completes a recorded
    // trip on that notification.
    EXPECT_EQ(expirations, 0);
}
