/*
 * Sorts a launch by comparing the version kept in the settings with the running one, then runs the
 * one-time steps that match. initialize is the entry point and calls the other two, updateVersion
 * first, because appInstallMethods counts its reminders from the install date that updateVersion
 * writes. The alert schedules are renewed on each path.
 */
#include "shell/startup/AppVersionManager.h"

#include "account/services/AppVersion.h"
#include "account/services/SignInManager.h"
#include "platform/foundation/NSDate.h"
#include "shell/notifications/AppNotificationSettings.h"
#include "shell/rating/AppRatingRecord.h"
#include "store/AppSettingManager.h"
#include "tracking/rates/UpgradeAppInstall.h"

void AppVersionManager::initialize() {
    // Seeding inserts only missing cards, so running it again is harmless.
    if (!AppSettingManager::isNewMileageRatings()) {
        AppSettingManager::setNewMileageRatings(true);
        UpgradeAppInstall::setMileageRateCard();
    }
    if (!AppSettingManager::appInstallDate()) AppSettingManager::setAppInstallDate(NSDate::date());

    if (auto current = AppSettingManager::getCurrentAppVersion()) {
        // Versions compare as strings, exactly, so a downgrade counts as a change.
        if (*current != AppVersion::shortVersionString()) {
            updateVersion();
            appInstallMethods();
            UpgradeAppInstall::updateMileageRateCard();
        }
    } else {
        // Turned on before updateVersion, which schedules the daily alert when the previous
        // version differs.
        AppSettingManager::setIsDailyReminderAlert(true);
        updateVersion();
        FirstTimeAppInstall::firstTimeAuthSettings();
        appInstallMethods();
    }
    AppNotificationSettings::instance().scheduleDailyAlert();
    AppNotificationSettings::instance().scheduleWeeklyAlert();
}

void AppVersionManager::updateVersion() {
    const auto previous = AppSettingManager::getPreviousAppVersion();
    const std::string running = AppVersion::shortVersionString();
    // The test is on text, so going from "2.0" to "2.0.0" moves the install date, while a repeated
    // call under one version leaves it alone.
    if (previous != running) {
        AppNotificationSettings::instance().scheduleDailyAlert();
        // Cleared after initialize has tested it, so the next launch seeds the cards once more.
        AppSettingManager::setNewMileageRatings(false);
        AppSettingManager::setPreviousAppVersion(running);
        AppSettingManager::setAppInstallDate(NSDate::date());
    }
    // Written even when the previous version matches, so that the next launch finds its own
    // version and takes the ordinary path.
    AppSettingManager::setCurrentAppVersion(running);
}

void AppVersionManager::appInstallMethods() {
    UpgradeAppInstall::setMileageRateCard();
    UpgradeAppInstall::setCategory();
    // Counted from the install date just written, so an update starts them afresh.
    AppRatingRecords::setAppReminderArray();
    AppSettingManager::setCanShowReviewPrompt("true");
}
