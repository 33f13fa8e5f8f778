/*
 * Decides when to ask for a store rating from counts and dates kept in the user defaults, so they
 * outlast the process; the shared object holds only the thresholds and switches. Each entry point
 * records its use or event first and then goes through promptIfAllowed(), so the call that reaches
 * a threshold can itself prompt.
 */
#include "platform/ui/RatingReminderKit.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/SKStoreReviewController.h"

namespace {
// Values are stored under these names: changing one makes its count or date start afresh.
constexpr const char* kFirstUseKey = "RatingReminderFirstUseDate";
constexpr const char* kUsesKey = "RatingReminderUseCount";
constexpr const char* kEventsKey = "RatingReminderEventCount";
constexpr const char* kLastPromptKey = "RatingReminderLastPromptDate";
constexpr double kSecondsPerDay = 86400.0;

NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }
}  // namespace

RatingReminderKit& RatingReminderKit::sharedInstance() {
    static RatingReminderKit kit;
    return kit;
}

void RatingReminderKit::appLaunched(bool canPromptForRating) {
    countUse();
    promptIfAllowed(canPromptForRating);
}

void RatingReminderKit::appEnteredForeground(bool canPromptForRating) {
    countUse();
    promptIfAllowed(canPromptForRating);
}

void RatingReminderKit::userDidSignificantEvent(bool canPromptForRating) {
    defaults().setInteger(kEventsKey, significantEventCount() + 1);
    promptIfAllowed(canPromptForRating);
}

int RatingReminderKit::usesCount() const { return static_cast<int>(defaults().integerForKey(kUsesKey)); }

int RatingReminderKit::significantEventCount() const {
    return static_cast<int>(defaults().integerForKey(kEventsKey));
}

bool RatingReminderKit::ratingConditionsHaveBeenMet() const {
    if (debug) return true;
    const NSDate now = NSDate::date();
    // With no use recorded yet, the first use counts as now, so zero days have passed.
    const NSDate firstUse = defaults().dateForKey(kFirstUseKey).value_or(now);
    // Elapsed seconds count, not calendar days: a threshold of 30 needs 30 x 86400 = 2,592,000.
    if (now.timeIntervalSinceDate(firstUse) < daysUntilPrompt * kSecondsPerDay) return false;
    if (usesCount() < usesUntilPrompt) return false;
    if (significantEventsUntilPrompt >= 0 && significantEventCount() < significantEventsUntilPrompt) return false;
    const auto lastPrompt = defaults().dateForKey(kLastPromptKey);
    return !lastPrompt || now.timeIntervalSinceDate(*lastPrompt) >= timeBeforeReminding * kSecondsPerDay;
}

void RatingReminderKit::countUse() {
    // Written once; moving it with each use would keep restarting the days.
    if (!defaults().dateForKey(kFirstUseKey)) defaults().setDate(kFirstUseKey, NSDate::date());
    defaults().setInteger(kUsesKey, usesCount() + 1);
}

void RatingReminderKit::promptIfAllowed(bool canPromptForRating) {
    // A call that may not prompt has still been counted, so a later one that may can prompt at
    // once.
    if (!canPromptForRating || !ratingConditionsHaveBeenMet()) return;
    // Dated on asking, in debug too, so the waiting time runs from the request whatever came of
    // it.
    defaults().setDate(kLastPromptKey, NSDate::date());
    SKStoreReviewController::requestReview();
}
