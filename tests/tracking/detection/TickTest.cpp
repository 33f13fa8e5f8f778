/*
 * Checks the 30-second tick that refreshes the user's cloud record and switches detection on or
 * off to match the setting. The first tick comes at once when the timer is set up, so tick n falls
 * at (n - 1) * 30 s. Refreshes are observed through the date stamp they leave in the simulated
 * cloud database, and detection through the detector's timers and the location manager.
 */
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIApplication.h"
#include "store/AppCentral.h"
#include "store/AppSettingManager.h"
#include "tests/tracking/detection/DetectionFixture.h"
#include "tracking/detection/DetectionTickInitializer.h"

namespace {
class TickTest : public DetectionTest {
protected:
    void SetUp() override {
        DetectionTest::SetUp();
        // A signed-in user with a cloud record, so every usage refresh shows in it.
        FIRAuth::auth().setCurrentUser(std::make_shared<FIRUser>(FIRUser{"uid-7", "pat@example.com", "Pat", true}));
        FIRDatabase::database().updateChildValues({{"/user_records/uid-7", {{"name", "Pat"}}}});
    }
    // The setting, and the detector in AppCentral where a test uses one, must be in place before
    // this call, because the first tick already acts on them.
    void startTicking() {
        initializer_ = std::make_shared<DetectionTickInitializer>();
        initializer_->setupAutoCallbackTimer();
    }
    // When the cloud record was last refreshed, in seconds from the start; -1: never.
    static double lastRefresh() {
        auto stamp = FIRDatabase::database().valueAtPath("user_records/uid-7/last_seen_date");
        if (!stamp) return -1;
        NSDateFormatter longDate;
        // The pattern has to match the stored stamp exactly, or the date cannot be parsed back.
        longDate.dateFormat = "yyyy-MM-dd HH:mm:ss.SSS";
        return secondsOf(longDate.dateFromString(stamp->get<std::string>()));
    }

    std::shared_ptr<DetectionTickInitializer> initializer_;
};

TEST_F(TickTest, TheFirstTickRefreshesTheCloudProfileAtOnceAndStartsNothingBeforeTheTripScreen) {
    startTicking();
    RunLoop::main().runUntilIdle();
    // 0 means refreshed at the very start; a refresh that never happened would give -1.
    EXPECT_EQ(lastRefresh(), 0);
    EXPECT_EQ(LocationTracker::sharedLocationManager()->delegate(), nullptr);
}

// Start-up fires the first tick before the store has its context: the refresh
// it starts must get by without the store.
TEST_F(TickTest, TheFirstTickBeforeTheStoreIsOpenRefreshesWithoutTouchingTheStore) {
    // AppCentral is shared, so both pointers are kept and put back at the end. The local context
    // also lets the test ask afterwards whether anything was written to it.
    auto context = AppCentral::instance().getContext();
    auto delegate = AppCentral::instance().getDelegate();
    AppCentral::instance().setContext(nullptr);
    AppCentral::instance().setDelegate(nullptr);
    startTicking();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(lastRefresh(), 0);
    EXPECT_FALSE(context->hasChanges());
    AppCentral::instance().setContext(context);
    AppCentral::instance().setDelegate(delegate);
}

// Tick 451 falls at 450 * 30 = 13500 s. The stamp still reading 0 at tick 450 shows that the ticks
// in between did not refresh.
TEST_F(TickTest, Tick451RefreshesAgainAndSoDoesEveryReturnToTheForeground) {
    startTicking();
    advanceTo(449 * 30.0);  // tick 450
    EXPECT_EQ(lastRefresh(), 0);
    advanceTo(450 * 30.0);  // tick 451
    EXPECT_EQ(lastRefresh(), 450 * 30.0);
    advanceTo(450 * 30.0 + 7);
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationWillEnterForegroundNotification);
    RunLoop::main().runUntilIdle();
    // The stamp lies 7 s after a tick, so the notification itself caused this refresh.
    EXPECT_EQ(lastRefresh(), 450 * 30.0 + 7);
}

struct SettingCase {
    const char* name;
    bool detectAtLaunch;
};

// The tick is the only place that follows the setting, so a change shows at the next tick.
TEST_F(TickTest, EveryTickStartsOrStopsDetectionAsTheSettingSays) {
    for (const SettingCase& c : {SettingCase{"on, then off", true}, SettingCase{"off, then on", false}}) {
        SCOPED_TRACE(c.name);
        freshCase();
        auto detector = makeDetector();
        AppCentral::instance().setAutoDetectorObj(detector);
        AppSettingManager::setIsAutoDetect(c.detectAtLaunch);
        startTicking();
        // The start timer may still be null when detection has not yet been started, as in the
        // second case, so it is tested before the other timer is touched.
        auto detecting = [&] {
            return detector->startTimer_() && detector->startTimer_()->isValid() &&
                   detector->locUpdateTimer_()->isValid();
        };
        // The setting changes midway between the ticks at 30 and 60 s, so the old state must hold
        // at 59 s and the new one at 60 s.
        advanceTo(45);
        EXPECT_EQ(detecting(), c.detectAtLaunch);
        AppSettingManager::setIsAutoDetect(!c.detectAtLaunch);
        advanceTo(59);
        EXPECT_EQ(detecting(), c.detectAtLaunch) << "until the next tick";
        advanceTo(60);
        EXPECT_EQ(detecting(), !c.detectAtLaunch);
        EXPECT_EQ(LocationTracker::sharedLocationManager()->isUpdatingLocation(), !c.detectAtLaunch);
    }
}
}  // namespace
