/*
 * Begins platform background tasks and ends the surplus ones. The first task becomes the master
 * and stays out of the list; each later one is appended and the list is drained at once. A task
 * that expires takes itself off the list through its own handler.
 */
#include "tracking/location/BackgroundTaskManager.h"

#include <algorithm>
#include <mutex>

#include "platform/foundation/NSNotificationCenter.h"
#include "tracking/location/TrackingNotifications.h"

namespace {
std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<BackgroundTaskManager>& sharedManager() {
    static std::shared_ptr<BackgroundTaskManager> manager;
    return manager;
}
}  // namespace

std::shared_ptr<BackgroundTaskManager> BackgroundTaskManager::sharedBackgroundTaskManager() {
    // The lock covers making and forgetting the instance, so two first callers share one; it does
    // not guard the task list.
    std::lock_guard lock(sharedMutex());
    if (!sharedManager()) sharedManager() = std::make_shared<BackgroundTaskManager>();
    return sharedManager();
}

void BackgroundTaskManager::resetShared() {
    std::lock_guard lock(sharedMutex());
    sharedManager().reset();
}

UIBackgroundTaskIdentifier BackgroundTaskManager::beginNewBackgroundTask() {
    auto& tasks = UIBackgroundTasks::shared();
    // The handler learns its own identifier once the task is begun.
    auto taskId = std::make_shared<UIBackgroundTaskIdentifier>(UIBackgroundTaskInvalid);
    *taskId = tasks.beginBackgroundTaskWithExpirationHandler([weak = weak_from_this(), taskId] {
        // Posted before the task is ended, so work that observers do during the post still runs
        // under it.
        NSNotificationCenter::defaultCenter().postNotificationName(kBgExpirationHandlerNotification);
        // Off the list first, so that a later drain does not end the same identifier again.
        if (auto self = weak.lock()) std::erase(self->bgTaskIdList_, *taskId);
        UIBackgroundTasks::shared().endBackgroundTask(*taskId);
        *taskId = UIBackgroundTaskInvalid;
    });
    const UIBackgroundTaskIdentifier identifier = *taskId;
    if (masterTaskId_ == UIBackgroundTaskInvalid) {
        masterTaskId_ = identifier;
    } else {
        bgTaskIdList_.push_back(identifier);
        endBackgroundTasks();
    }
    return identifier;
}

void BackgroundTaskManager::endBackgroundTasks() { drainBGTaskList(false); }

void BackgroundTaskManager::endAllBackgroundTasks() { drainBGTaskList(true); }

void BackgroundTaskManager::drainBGTaskList(bool all) {
    auto& tasks = UIBackgroundTasks::shared();
    const std::size_t keep = all ? 0 : 1;
    // The oldest go first: with 7, 8 and 9 listed, a partial drain ends 7 and 8 and keeps 9.
    while (bgTaskIdList_.size() > keep) {
        tasks.endBackgroundTask(bgTaskIdList_.front());
        bgTaskIdList_.erase(bgTaskIdList_.begin());
    }
    if (all) {
        tasks.endBackgroundTask(masterTaskId_);
        // With no master left, the next task begun takes that place.
        masterTaskId_ = UIBackgroundTaskInvalid;
    }
}
