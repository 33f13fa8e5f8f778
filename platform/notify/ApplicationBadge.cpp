/*
 * Keeps the badge number in one process-wide atomic, so threads can read and set it without a
 * lock.
 */
#include "platform/notify/ApplicationBadge.h"

#include <atomic>

namespace {
std::atomic<std::int64_t> badgeNumber{0};
}  // namespace

std::int64_t ApplicationBadge::applicationIconBadgeNumber() { return badgeNumber.load(); }

void ApplicationBadge::setApplicationIconBadgeNumber(std::int64_t number) {
    badgeNumber.store(number > 0 ? number : 0);
}
