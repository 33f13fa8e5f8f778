/*
 * Keeps open tasks in a map from identifier to expiry handler; identifiers grow until a reset, so
 * key order is also age order. Expiry runs the handler, then closes that task if it is still open.
 */
#include "platform/location/UIBackgroundTasks.h"

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"

UIBackgroundTasks& UIBackgroundTasks::shared() {
    static UIBackgroundTasks tasks;
    return tasks;
}

void UIBackgroundTasks::reset() {
    open_.clear();
    next_ = 1;
}

UIBackgroundTaskIdentifier UIBackgroundTasks::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
    const UIBackgroundTaskIdentifier identifier = next_++;
    open_.emplace(identifier, std::move(handler));
    return identifier;
}

void UIBackgroundTasks::endBackgroundTask(UIBackgroundTaskIdentifier identifier) { open_.erase(identifier); }

bool UIBackgroundTasks::expire(UIBackgroundTaskIdentifier identifier) {
    auto it = open_.find(identifier);
    if (it == open_.end()) return false;
    // The handler may begin and end tasks, this one included.
    auto handler = it->second;
    if (handler) handler();
    // erase returns 1 only when the handler left the task open, so a handler that ended it causes
    // no log line.
    if (open_.erase(identifier))
        SystemLog::write(stringWithFormat("Background task %ld was not ended by its expiration handler",
                                          static_cast<std::int64_t>(identifier)));
    return true;
}

void UIBackgroundTasks::expireAll() {
    // The loop walks a copy, so handlers may change the map: if task 1's handler ends task 2,
    // expiring 2 just returns false.
    for (auto identifier : openTasks()) expire(identifier);
}

std::vector<UIBackgroundTaskIdentifier> UIBackgroundTasks::openTasks() const {
    std::vector<UIBackgroundTaskIdentifier> ids;
    for (const auto& [identifier, handler] : open_) ids.push_back(identifier);
    return ids;
}
