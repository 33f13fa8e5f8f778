#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

using UIBackgroundTaskIdentifier = std::uint64_t;
inline constexpr UIBackgroundTaskIdentifier UIBackgroundTaskInvalid = 0;

// The application's background tasks (what UIApplication offers for them):
// each task keeps the process running until it is ended. A task expires only
// when the driver (a test, the demo) says so: on a phone the system decides,
// and every expiry completes the trip being recorded, so nothing here expires
// by itself.
class UIBackgroundTasks {
public:
    static UIBackgroundTasks& shared();
    // No open tasks, identifiers from 1 again.
    void reset();

    // Identifiers are 1, 2, 3, ... (never UIBackgroundTaskInvalid).
    UIBackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    // Ending a task that is not open does nothing.
    void endBackgroundTask(UIBackgroundTaskIdentifier identifier);

    // Driver: runs the task's expiry handler. A handler that does not end its
    // task has it ended afterwards (the system would end the process). False
    // when the task is not open.
    bool expire(UIBackgroundTaskIdentifier identifier);
    // Expires every task open now, oldest first.
    void expireAll();

    // Open tasks, oldest first.
    std::vector<UIBackgroundTaskIdentifier> openTasks() const;
    bool isOpen(UIBackgroundTaskIdentifier identifier) const { return open_.count(identifier) != 0; }
    // Tasks begun since the last reset.
    std::uint64_t begunCount() const { return next_ - 1; }

private:
    UIBackgroundTasks() = default;
    std::map<UIBackgroundTaskIdentifier, std::function<void()>> open_;
    UIBackgroundTaskIdentifier next_ = 1;
};
