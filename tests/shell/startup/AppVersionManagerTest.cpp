/*
 * Replays launches of the app against a test store and checks what AppVersionManager leaves behind
 * when the version is the first, the same or a different one. The launch helper moves time on,
 * sets the version and runs initialize on a new manager, so only stored state links one launch to
 * the next. Settings, rating records, rate cards and pending notifications thus build up within a
 * test, and the order of launches matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "account/services/AppVersion.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringFormat.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "shell/rating/AppRatingRecord.h"
#include "shell/startup/AppVersionManager.h"
#include "store/AppSettingManager.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/ExpenseCategoryTable.h"
#include "store/tables/MileageRateTable.h"
#include "tracking/rates/UpgradeAppInstall.h"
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
        // Days become seconds: 3 days advance the run loop by 259200. Time moves before initialize
        // runs, so dates written by the launch are those of the new day.
        RunLoop::main().advance(daysLater * 86400);
        AppVersion::setShortVersionStringForTesting(version);
        AppVersionManager().initialize();
    }
    // Collects the identifiers into a set, so count() on the result is 0 or 1 and can be used as a
    // truth value.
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
    // The rows are one history, not independent cases: each version is compared with the one the
    // row before left stored. Going from 1.1 back to 1.0 runs the install steps just as the update
    // does, since any difference counts and not only a higher version.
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
        // A single fired record serves as a marker: it survives if the install steps are skipped,
        // and gives way to three unfired ones if they run.
        auto used = std::make_shared<AppRatingRecord>();
        used->isFired_ = true;
        AppRatingRecords::store({used});
        // The fallback covers the first launch, when no install date may be stored yet. It is
        // never compared, because before matters only in rows that skip the install steps.
        const NSDate before = AppSettingManager::appInstallDate().value_or(NSDate());
        launch(l.version, l.daysLater);
        EXPECT_EQ(AppSettingManager::getCurrentAppVersion(), l.version);
        EXPECT_EQ(AppSettingManager::canShowReviewPrompt(), l.installStepsRun ? "true" : "false");
        // The dates are compared exactly, which relies on the clock standing still between the
        // launch and this line.
        EXPECT_EQ(*AppSettingManager::appInstallDate(), l.installStepsRun ? NSDate::date() : before);
        if (l.installStepsRun) {
            // The recorded value is the version just launched, not the one it replaced: after the
            // update from 1.0 to 1.1 it reads "1.1".
            EXPECT_EQ(AppSettingManager::getPreviousAppVersion(), l.version);
        }
        // The rating reminders count afresh from the install date just written.
        const auto reminders = AppRatingRecords::stored();
        if (l.installStepsRun) {
            ASSERT_EQ(reminders.size(), 3u);
            // Days after the install date, which is now: the first reminder is due 7 * 86400 =
            // 604800 seconds from here.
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
    // Clears what the first launch scheduled, so whatever is pending afterwards comes from the
    // second launch.
    UNUserNotificationCenter::currentNotificationCenter().removeAllPendingNotificationRequests();
    launch("1.0", 1);
    EXPECT_FALSE(AppSettingManager::isDailyReminderAlert());
    EXPECT_FALSE(pending().count("ReminderAlert 1"));
    EXPECT_TRUE(pending().count("WeeklyReminderAlert 1"));
}

// A version change brings today's seeded card up to date, but never a rate
// the person entered: neither one typed on a seeded card nor any rate of a
// card the person made for a year that had none.
TEST_F(AppVersionManagerTest, AVersionChangeKeepsTheRatesThePersonEntered) {
    using Rates = std::map<std::string, Decimal>;
    auto rate = [](const char* text) { return *Decimal::fromString(text); };
    // Looks the card up by a day in the middle of the year, 1 June. The result is dereferenced, so
    // the year must already have a card.
    auto card = [](int year) { return MileageRateTable().get(ZVDateTimeUtils::dateWithYear(year, 6, 1))->mileageDict_; };
    struct Case {
        const char* name;
        int year;
        Rates typed;  // what the person's card holds before the update
    };
    const Case cases[] = {
        {"a seeded card with a typed Medical rate", 2023,
         {{"Business", rate("0.655")}, {"Charity", rate("0.14")}, {"Medical", rate("0.25")}, {"Personal", rate("0.00")}}},
        {"a card made by typing a Personal rate", 2026,
         {{"Business", rate("0.56")}, {"Charity", rate("0.14")}, {"Medical", rate("0.16")}, {"Personal", rate("0.3")}}},
    };
    // Raised at each launch, so no version repeats: the first case runs 1.0 and 1.1, the second
    // 1.2 and 1.3.
    int build = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock().set(ZVDateTimeUtils::dateWithYear(c.year, 5, 4, 9, 0, 0).timeIntervalSince1970());
        launch(stringWithFormat("1.%d", build++));
        const NSDate day = ZVDateTimeUtils::dateWithYear(c.year, 6, 1, 12, 0, 0);
        // If the first launch left no card for this year, the whole card is inserted as the
        // person's own. Otherwise only the Medical rate is typed over the seeded card, and its
        // other rates have to match the case as seeded.
        if (!MileageRateTable().isExist(day)) {
            auto made = std::make_shared<MileageRateCardData>();
            made->startDate_ = ZVDateTimeUtils::dateWithYear(c.year, 1, 1);
            made->endDate_ = ZVDateTimeUtils::dateWithYear(c.year, 12, 31);
            made->mileageDict_ = c.typed;
            ASSERT_TRUE(MileageRateTable().insertCard(made));
        } else {
            UpgradeAppInstall::updateMileageRecord(day, "0.25", "Medical");
        }
        // Both branches must arrive at the typed rates before the update, or the check after it
        // would prove nothing.
        ASSERT_EQ(card(c.year), c.typed);
        launch(stringWithFormat("1.%d", build++), 1);
        // Shows that the install steps did run, so the rates were kept through a version change
        // and not because it was missed. build has already moved on, hence the minus one.
        EXPECT_EQ(AppSettingManager::getPreviousAppVersion(), stringWithFormat("1.%d", build - 1));
        EXPECT_EQ(card(c.year), c.typed);
    }
}

}  // namespace
