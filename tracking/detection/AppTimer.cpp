/*
 * Leads two triggers, counted ticks and the return to the foreground, to the same usage refresh.
 * Only ticks move the counter, so a foreground refresh does not delay the next counted one.
 */
#include "tracking/detection/AppTimer.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIApplication.h"

namespace {
std::shared_ptr<AppTimer>& shared() {
    static std::shared_ptr<AppTimer> timer;
    return timer;
}
}  // namespace

AppTimer& AppTimer::instance() {
    auto& timer = shared();
    if (!timer) {
        timer.reset(new AppTimer());
        // A weak pointer keeps the observer from holding the timer alive after resetShared().
        std::weak_ptr<AppTimer> weak = timer;
        NSNotificationCenter::defaultCenter().addObserver(weak, UIApplicationWillEnterForegroundNotification,
                                                          [weak](const NSNotification&) {
                                                              if (auto self = weak.lock())
                                                                  self->appWillEnterForeground();
                                                          });
    }
    return *timer;
}

void AppTimer::resetShared() { shared().reset(); }

void AppTimer::longTimerCallback() {
    // The counter starts at 450, so the first tick passes the test and sets it to 0. The next 449
    // ticks see 0 to 448 and return; the one after sees 449 and refreshes.
    const int count = longTimerCount_value_++;
    if (count < kTicksPerRefresh - 1) return;
    longTimerCount_value_ = 0;
    mileageUsageData_->lastSeenUsageData();
}

void AppTimer::appWillEnterForeground() { mileageUsageData_->lastSeenUsageData(); }
