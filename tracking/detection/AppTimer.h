#pragma once
#include <memory>

#include "account/services/MileageUsageData.h"

// Counts the 30-second ticks and refreshes the user's cloud usage profile at
// the first tick, then every 450 ticks (3 h 45 min), and at every return to
// the foreground. The count is not stored: every launch refreshes at once.
class AppTimer : public std::enable_shared_from_this<AppTimer> {
public:
    static constexpr int kTicksPerRefresh = 450;

    // The shared instance, made at the first use; it listens for
    // UIApplicationWillEnterForegroundNotification from then on.
    static AppTimer& instance();
    // Forgets the shared instance (tests).
    static void resetShared();

    // Counts one tick; refreshes when due.
    void longTimerCallback();
    void appWillEnterForeground();

    int longTimerCount_() const { return longTimerCount_value_; }

private:
    AppTimer() = default;

    std::shared_ptr<MileageUsageData> mileageUsageData_ = std::make_shared<MileageUsageData>();
    int longTimerCount_value_ = kTicksPerRefresh;
};
