/*
 * Asks the system for a store review on the main queue, then stores the flag that blocks the next
 * request.
 */
#include "shell/rating/ReviewPromptController.h"

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/SKStoreReviewController.h"
#include "store/AppSettingManager.h"
#include "store/repository/TripDataDBInterface.h"

void ReviewPromptController::requestReviewPrompt() {
    const auto trips = TripDataDBInterface().getTripCount();
    // The flag is compared as text, so a value other than "false" lets the request through.
    if (trips == 0 || AppSettingManager::canShowReviewPrompt() == "false") return;
    dispatch_async_main([] {
        SKStoreReviewController::requestReview();
        FIRAnalytics::logEventWithName("AppStore_Review");
        // Back to "true" only through the install and version steps.
        AppSettingManager::setCanShowReviewPrompt("false");
    });
}
