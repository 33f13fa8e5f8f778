#pragma once
#include <string>

// The rating-reminder component: counts uses (launches and returns to the
// foreground), significant events and days since the first use, and asks for
// a store rating once all reach their thresholds. The prompt is the
// platform's store-review request; since that answers nothing, the next
// prompt waits `timeBeforeReminding` days. Its counts live in the defaults
// under keys of its own.
class RatingReminderKit {
public:
    static RatingReminderKit& sharedInstance();

    std::string appStoreID;
    double daysUntilPrompt = 30.0;
    int usesUntilPrompt = 20;
    // Negative: no significant event is needed.
    int significantEventsUntilPrompt = -1;
    double timeBeforeReminding = 1.0;  // days
    // Prompts on every call that allows one, whatever the counts.
    bool debug = false;

    // Each counts one use or event, then prompts when allowed and due.
    void appLaunched(bool canPromptForRating);
    void appEnteredForeground(bool canPromptForRating);
    void userDidSignificantEvent(bool canPromptForRating);

    int usesCount() const;
    int significantEventCount() const;
    // Whether the counts have reached every threshold and no earlier prompt is
    // still within its waiting time.
    bool ratingConditionsHaveBeenMet() const;

private:
    void countUse();
    void promptIfAllowed(bool canPromptForRating);
};
