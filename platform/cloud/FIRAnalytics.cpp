/*
 * Keeps logged analytics events in one process-wide list, with each access made under one mutex
 * and reads handed out as copies.
 */
#include "platform/cloud/FIRAnalytics.h"

#include <mutex>

namespace {
// Made on first use, so logging also works while other static objects are still being set up.
std::mutex& eventsMutex() {
    static std::mutex m;
    return m;
}
std::vector<FIRAnalytics::Event>& events() {
    static std::vector<FIRAnalytics::Event> logged;
    return logged;
}
}  // namespace

void FIRAnalytics::logEventWithName(const std::string& name, const Parameters& parameters) {
    std::lock_guard lock(eventsMutex());
    events().push_back({name, parameters});
}

std::vector<FIRAnalytics::Event> FIRAnalytics::loggedEvents() {
    std::lock_guard lock(eventsMutex());
    return events();
}

std::vector<std::string> FIRAnalytics::loggedEventNames() {
    // Takes no lock here: loggedEvents() locks for itself, and locking this non-recursive mutex
    // twice on one thread would hang.
    std::vector<std::string> names;
    for (const auto& event : loggedEvents()) names.push_back(event.name);
    return names;
}

void FIRAnalytics::resetForTesting() {
    std::lock_guard lock(eventsMutex());
    events().clear();
}
