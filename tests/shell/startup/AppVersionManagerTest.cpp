#include <gtest/gtest.h>

#include <set>
#include <string>

#include "account/services/AppVersion.h"
#include "platform/foundation/RunLoop.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "shell/rating/AppRatingRecord.h"
#include "shell/startup/AppVersionManager.h"
#include "store/AppSettingManager.h"
#include "store/tables/ExpenseCategoryTable.h"
#include "tests/store/StoreFixture.h"

namespace {

class AppVersionManagerTest : public StoreTest {
protected:
    void TearDown() override {
        AppVersion::setShortVersionStringForTesting("");
        StoreTest::TearDown();
    }
    // One launch of `version`, `daysLater` days after the previous one.
    void launch(const std::string& version, double daysLater = 0) {
        RunLoop::main().advance(daysLater * 86400);
        AppVersion::setShortVersionStringForTesting(version);
        AppVersionManager().initialize();
    }
    static std::set<std::string> pending() {
        std::set<std::string> ids;
        for (const auto& r : UNUserNotificationCenter::currentNotificationCenter().pendingNotificationRequests())
            ids.insert(r->identifier());
        return ids;
    }
};

TEST_F(AppVersionManagerTest, FirstSameAndChangedVersionLaunchesRunTheirSteps) {
    struct Launch {
        const char* name;
        const char* version;
        double daysLater;
        bool installStepsRun;  // install date moved to now, review prompt reset, previous version recorded
        bool seededAfter;
    };
    const Launch launches[] = {
        {"first after installation", "1.0", 0, true, false},
        {"same version", "1.0", 3, false, true},
        {"same version once more", "1.0", 3, false, true},
        {"update", "1.1", 3, true, false},
        {"downgrade", "1.0", 3, true, false},
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.name);
        // Something the install steps would put back.
        AppSettingManager::setCanShowReviewPrompt("false");
        auto used = std::make_shared<AppRatingRecord>();
        used->isFired_ = true;
        AppRatingRecords::store({used});
        const NSDate before = AppSettingManager::appInstallDate().value_or(NSDate());
        launch(l.version, l.daysLater);
        EXPECT_EQ(AppSettingManager::getCurrentAppVersion(), l.version);
        EXPECT_EQ(AppSettingManager::canShowReviewPrompt(), l.installStepsRun ? "true" : "false");
        EXPECT_EQ(*AppSettingManager::appInstallDate(), l.installStepsRun ? NSDate::date() : before);
        if (l.installStepsRun) {
            EXPECT_EQ(AppSettingManager::getPreviousAppVersion(), l.version);
        }
        // The rating reminders count afresh from the install date just written.
        const auto reminders = AppRatingRecords::stored();
        if (l.installStepsRun) {
            ASSERT_EQ(reminders.size(), 3u);
            const double days[] = {7, 21, 49};
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(reminders[i]->fireDate_, NSDate::date().dateByAddingTimeInterval(days[i] * 86400));
                EXPECT_FALSE(reminders[i]->isFired_);
            }
        } else {
            ASSERT_EQ(reminders.size(), 1u);
            EXPECT_TRUE(reminders[0]->isFired_);
        }
        // The seeding flag cycles: cleared by a version step, set by the next launch.
        EXPECT_EQ(AppSettingManager::isNewMileageRatings(), l.seededAfter);
        EXPECT_TRUE(AppSettingManager::isDailyReminderAlert());
        EXPECT_FALSE(ExpenseCategoryTable().getAll().empty());
        // Every launch renews the weekly reminders, two weeks out.
        EXPECT_TRUE(pending().count("WeeklyReminderAlert 1"));
    }
}

TEST_F(AppVersionManagerTest, ALaterLaunchLeavesADailyReminderTheUserSwitchedOff) {
    launch("1.0");
    AppSettingManager::setIsDailyReminderAlert(false);
    UNUserNotificationCenter::currentNotificationCenter().removeAllPendingNotificationRequests();
    launch("1.0", 1);
    EXPECT_FALSE(AppSettingManager::isDailyReminderAlert());
    EXPECT_FALSE(pending().count("ReminderAlert 1"));
    EXPECT_TRUE(pending().count("WeeklyReminderAlert 1"));
}

}  // namespace
