#pragma once
#include <memory>
#include <vector>

#include "platform/location/UIBackgroundTasks.h"

// Keeps the process running in the background with as few open tasks as
// possible: the first task begun (the master) stays open, and of the later
// ones only the newest does.
class BackgroundTaskManager : public std::enable_shared_from_this<BackgroundTaskManager> {
public:
    static std::shared_ptr<BackgroundTaskManager> sharedBackgroundTaskManager();
    // Forgets the shared instance (tests); its open tasks stay with the platform.
    static void resetShared();

    // Begins a task whose expiry posts kBgExpirationHandlerNotification and ends it.
    UIBackgroundTaskIdentifier beginNewBackgroundTask();
    // Ends every listed task but the newest.
    void endBackgroundTasks();
    // Ends every listed task and the master.
    void endAllBackgroundTasks();
    // Ends listed tasks from the oldest on, down to none (`all`, together with
    // the master) or to one.
    void drainBGTaskList(bool all);

    const std::vector<UIBackgroundTaskIdentifier>& bgTaskIdList() const { return bgTaskIdList_; }
    UIBackgroundTaskIdentifier masterTaskId() const { return masterTaskId_; }

private:
    std::vector<UIBackgroundTaskIdentifier> bgTaskIdList_;
    UIBackgroundTaskIdentifier masterTaskId_ = UIBackgroundTaskInvalid;
};
