// The application's main job: starts the store as the application does at
// launch and tells where its files are.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "store/AppCentral.h"
#include "store/AppDelegateStore.h"
#include "store/AppSettingManager.h"
#include "store/logging/FileLogger.h"

namespace {
// What the user would see: each notice as it is delivered.
void printDeliveredNotices() {
    UNUserNotificationCenter::currentNotificationCenter().addDeliveryObserver(
        [](const std::shared_ptr<UNNotification>& notice) {
            const auto& content = notice->request->content();
            std::printf("Notice %s: %s%s%s\n", notice->request->identifier().c_str(), content.title.c_str(),
                        content.title.empty() ? "" : " - ", content.body.c_str());
        });
}

// Every getter writes its default back on a missing key, so a first run leaves
// the complete settings file behind.
void readEverySetting() {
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
}  // namespace

int main() {
    FileLogger::instance().writeToTextFileWithText("appDelegate -> didFinishalLaunchingWithOptions -> Start");

    printDeliveredNotices();
    auto delegate = std::make_shared<AppDelegateStore>();
    auto container = delegate->persistentContainer();
    AppCentral::instance().setContext(container->viewContext());
    AppCentral::instance().setDelegate(delegate);
    readEverySetting();
    delegate->saveContext();

    std::printf("Drivlo container: %s\n", Container::root().c_str());
    // SQLite removes the "-wal" and "-shm" companions when the store closes, so
    // they are listed while it is open.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        auto file = container->storeURL().string() + suffix;
        if (std::filesystem::exists(file)) std::printf("Store:    %s\n", file.c_str());
    }
    std::printf("Settings: %s\n", (Container::preferencesDirectory() / "drivlo.settings.json").c_str());
    std::printf("Log:      %s\n", FileLogger::logFilePath().c_str());
    return 0;
}
