/*
 * Checks the two ways of asking for a rating: the store's review request, made when the trip
 * screen loads with trips, and the application's own popup, allowed by dated reminders. Reminder
 * records are worked out from the install date and kept in the store, and a check that allows the
 * popup uses one up. A separate show-again setting blocks the popup without using any.
 */
#include "platform/ui/SKStoreReviewController.h"
#include "shell/rating/AppRatingAlert.h"
#include "shell/rating/AppRatingRecord.h"
#include "store/ZVDateTimeUtils.h"
#include "tests/trips/screen/TripScreenFixture.h"

namespace {
class RatingPromptTest : public TripScreenTest {
protected:
    int reviewEvents() const {
        const auto events = FIRAnalytics::loggedEventNames();
        return static_cast<int>(std::count(events.begin(), events.end(), "AppStore_Review"));
    }
};
}  // namespace

TEST_F(RatingPromptTest, AnEmptyStoreMakesNoReviewRequest) {
    showTripScreen();
    EXPECT_EQ(SKStoreReviewController::requestCount(), 0);
    EXPECT_EQ(reviewEvents(), 0);
    // The permission is kept as text and stays unspent, so a later load with trips can still ask.
    EXPECT_EQ(AppSettingManager::canShowReviewPrompt(), "true");
}

TEST_F(RatingPromptTest, TheFirstLoadWithTripsRequestsAReviewOncePerVersion) {
    // Stored before the screen is shown, since the load is what decides on the request.
    storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 3);
    showTripScreen();
    EXPECT_EQ(SKStoreReviewController::requestCount(), 1);
    EXPECT_EQ(reviewEvents(), 1);
    EXPECT_EQ(AppSettingManager::canShowReviewPrompt(), "false");
    showTripScreen();
    EXPECT_EQ(SKStoreReviewController::requestCount(), 1);
}

// Installed on 1 March: reminders fall due on 8 and 22 March and 19 April;
// checks on 25 March use the first two, one at a time, and no more.
TEST_F(RatingPromptTest, EachDueReminderAllowsThePopupOnce) {
    const NSDate installed = ZVDateTimeUtils::addDay(-24, NSDate::date());
    // Has to precede setAppReminderArray(), which counts the fire dates from it.
    AppSettingManager::setAppInstallDate(installed);
    AppRatingRecords::setAppReminderArray();
    const auto records = AppRatingRecords::stored();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->fireDate_, ZVDateTimeUtils::addDay(7, installed));
    EXPECT_EQ(records[2]->fireDate_, ZVDateTimeUtils::addDay(49, installed));
    auto& alert = AppRatingAlert::instance();
    // Asking is not a plain query: each true answer spends a due reminder. At day 24 those of days
    // 7 and 21 are due and that of day 49 is not, so the third call gives false.
    EXPECT_TRUE(alert.canShowAppRatingAlert());
    EXPECT_TRUE(alert.canShowAppRatingAlert());
    EXPECT_FALSE(alert.canShowAppRatingAlert());
}

TEST_F(RatingPromptTest, NoReminderIsUsedWhileThePopupIsDeclined) {
    // At 60 days all three reminders, the last at day 49, are due, so only the declined setting
    // can hold the popup back.
    AppSettingManager::setAppInstallDate(ZVDateTimeUtils::addDay(-60, NSDate::date()));
    AppRatingRecords::setAppReminderArray();
    AppSettingManager::setAppReviewAlertShowAgain(false);
    AlertServices().showAppRatingAlert();
    for (const auto& record : AppRatingRecords::stored()) EXPECT_FALSE(record->isFired_);
    EXPECT_TRUE(screen::onScreen<AppRatingAlertView>().empty());

    AppSettingManager::setAppReviewAlertShowAgain(true);
    // The temporary is destroyed at the end of this statement, before the delay runs out, yet the
    // popup must still come.
    AlertServices().reminderAlert();
    screen::settle(AlertServices::kReminderDelay + 1);
    auto popup = screen::onScreen<AppRatingAlertView>();
    ASSERT_EQ(popup.size(), 1u);
    screen::tap(popup.front()->notNowBtn());
    screen::settle();
    // "Not now" declines later popups too, the same state the test set by hand above.
    EXPECT_FALSE(AppSettingManager::appReviewAlertShowAgain());
    EXPECT_TRUE(screen::onScreen<AppRatingAlertView>().empty());
}
