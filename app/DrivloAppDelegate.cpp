/*
 * Launches the application and turns an opened backup file into a restore prompt. Launch creates
 * the store and publishes its context and delegate through AppCentral before the settings are read
 * and the root screen is shown. A later URL passes through openURL to processURL, whose alert
 * handler runs the restore and records its outcome for lastRestoreSucceeded.
 */
#include "app/DrivloAppDelegate.h"

#include <filesystem>

#include "app/AppRootController.h"
#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/UIWindow.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "store/AppCentral.h"
#include "store/AppDelegateStore.h"
#include "store/AppSettingManager.h"
#include "store/backup/RestoreController.h"
#include "store/logging/FileLogger.h"
#include "trips/places/StoredPlacesSearch.h"

namespace {
// Every getter writes its default back on a missing key, so a first run leaves
// the complete settings file behind.
void readEverySetting() {
    // The returned values are dropped on purpose: the calls are made for the defaults they write.
    AppSettingManager::appUnitStringIs();
    AppSettingManager::getCurrecy();
    AppSettingManager::firstTimeAuthSettings();
    AppSettingManager::getCurrentAppVersion();
    AppSettingManager::getPreviousAppVersion();
    AppSettingManager::appInstallDate();
    AppSettingManager::isNewMileageRatings();
    AppSettingManager::appReviewReminderArray();
    AppSettingManager::appReviewAlertShowAgain();
    AppSettingManager::isAutoDetect();
    AppSettingManager::isDailyReminderAlert();
    AppSettingManager::isEmailSubscription();
    AppSettingManager::getMiles();
    AppSettingManager::getDefaultMileageaType();
    AppSettingManager::getDefaultVehicle();
    AppSettingManager::isCaptureShortTrips();
    AppSettingManager::dailyAlertExpiryDate();
    AppSettingManager::weeklyAlertExpiryDate();
    AppSettingManager::userType();
    AppSettingManager::canShowReviewPrompt();
    AppSettingManager::appLaunchCount();
}

// The last path component split at "."; only a last piece of exactly "dlb" is a backup.
bool isBackupArchive(const std::string& url) {
    // "trips.dlb" gives "dlb" and passes; "trips.dlb.zip" gives "zip" and "trips.DLB" gives "DLB",
    // so both fail. Without a dot the whole name is compared, so a file called just "dlb" passes.
    const std::string name = std::filesystem::path(url).filename().string();
    const auto dot = name.rfind('.');
    return name.substr(dot == std::string::npos ? 0 : dot + 1) == "dlb";
}
}  // namespace

bool DrivloAppDelegate::didFinishLaunchingWithOptions(UIApplication&, const UserInfo&) {
    FileLogger::instance().writeToTextFileWithText("appDelegate -> didFinishalLaunchingWithOptions -> Start");
    store_ = std::make_shared<AppDelegateStore>();
    AppCentral::instance().setContext(store_->persistentContainer()->viewContext());
    AppCentral::instance().setDelegate(store_);
    readEverySetting();
    store_->saveContext();
    installPlaceSearch();

    root_ = std::make_shared<AppRootController>();
    // The root controller is made even without a window, so rootController() is set after launch
    // either way.
    if (window_) {
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
    }
    return true;
}

bool DrivloAppDelegate::openURL(UIApplication&, const std::string& url, const UserInfo&) {
    // No sign-in client runs here, so none claims the URL.
    SystemLog::write("Open URL 0");
    processURL(url);
    // False whatever the URL was, even when the restore prompt has been put up for it.
    return false;
}

void DrivloAppDelegate::processURL(const std::string& url) {
    SystemLog::write("Restore URL " + url);
    if (!isBackupArchive(url)) return;
    auto alert = ZVCustomAlertView::create();
    alert->alertWithTitle("Restore Trips",
                          "Are you sure that you want to restore this Backup data? Restoring it will remove the existing "
                          "trips and replace them with the trips from the email backup.",
                          "Yes", "No");
    alert->showTitleImage(true);
    // The alert holds this handler, so a strong capture of the alert would be a cycle that keeps
    // both alive. The root and the delegate are weak too, so an open prompt doesn't prolong their
    // lives.
    std::weak_ptr<ZVCustomAlertView> weakAlert = alert;
    std::weak_ptr<AppRootController> weakRoot = root_;
    std::weak_ptr<DrivloAppDelegate> weakSelf = weak_from_this();
    alert->setActionHandler([weakAlert, weakRoot, weakSelf, url](long action) {
        // Any other button only closes the alert and leaves the recorded outcome of an earlier
        // restore as it was.
        if (action == ZVCustomAlertView::kDefaultButton) {
            RestoreController restoreCtrl;
            restoreCtrl.rootViewCtrl_ = weakRoot.lock();
            const auto result = restoreCtrl.restore(url);
            // The restore's result is in hand here, before the alert closes; any code but AOk is
            // recorded as false.
            if (auto self = weakSelf.lock()) self->lastRestoreSucceeded_ = result->code_ == RestoreErrorCode::AOk;
        }
        // Reached after either answer, and after a failed restore as well.
        if (auto shown = weakAlert.lock()) shown->closeAlertView();
    });
    if (window_) window_->addSubview(alert);
}
