/*
 * Keeps one process-wide count of review requests, raised by each request and kept until it is
 * reset.
 */
#include "platform/ui/SKStoreReviewController.h"

namespace {
int& requests() {
    static int count = 0;
    return count;
}
}  // namespace

void SKStoreReviewController::requestReview() { ++requests(); }
int SKStoreReviewController::requestCount() { return requests(); }
void SKStoreReviewController::resetRequestCount() { requests() = 0; }
