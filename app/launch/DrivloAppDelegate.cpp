/*
 * Runs the application's start, its changes of state and the addresses it is asked to open. The
 * launch method is one long ordered sequence: logging and cloud first, then the detection tick,
 * the root controller, the store with its settings, the repair of interrupted trips, the sign-in
 * gate and last the kept mail. Later callbacks rely on members that this sequence fills, so it
 * must have run before them. A backup address takes a separate path: it raises a question, and
 * only a yes starts the restore.
 */
#include "app/launch/DrivloAppDelegate.h"

#include <filesystem>

#include "app/launch/AppScreens.h"
#include "app/launch/RootViewCtrl.h"
#include "account/services/SignInManager.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/mail/MFMailComposeViewController.h"
#include "platform/mail/MailDispatch.h"
#include "platform/mail/MailOutbox.h"
#include "platform/foundation/NSUncaughtExceptionHandler.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/maps/MapTileSource.h"
#include "platform/maps/RoadMapSource.h"
#include "platform/maps/RoadRouting.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/RatingReminderKit.h"
#include "platform/ui/UIApplication.h"
#include "shell/notifications/AppNotificationSettings.h"
#include "shell/onboarding/OnboardingViewController.h"
#include "shell/startup/AppSettingsInitializer.h"
#include "shell/startup/AppVersionManager.h"
#include "shell/startup/ThirdPartyAPIs.h"
#include "tracking/detection/DetectionTickInitializer.h"
#include "tracking/rates/MileageRateProcess.h"
#include "tracking/recording/InterruptedTripRecovery.h"
#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/UIWindow.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "store/AppCentral.h"
#include "store/AppDelegateStore.h"
#include "store/AppSettingManager.h"
#include "store/backup/RestoreController.h"
#include "store/backup/RestoreProcess.h"
#include "store/logging/FileLogger.h"
#include "trips/places/StoredPlacesSearch.h"

namespace {
// Every getter writes its default back on a missing key, so a first run leaves
// the complete settings file behind.
void readEverySetting() {
    // The results are dropped on purpose, since the calls matter for the defaults they write. A
    // setting not read here gets its key only when something else first reads it.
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

// The user-info dictionary as the log shows it: its keys (the values have no common text form).
std::string describe(const UserInfo& userInfo) {
    std::string text = "{";
    // The text starts as "{", length 1, so the first key gets no comma: keys a and b give "{a,
    // b}".
    for (const auto& [key, value] : userInfo) text += (text.size() > 1 ? ", " : "") + key;
    return text + "}";
}

// The last path component split at "."; only a last piece of exactly "dlb" is a backup.
bool isBackupArchive(const std::string& url) {
    const std::string name = std::filesystem::path(url).filename().string();
    const auto dot = name.rfind('.');
    // "trips.dlb" gives "dlb" and passes; "trips.dlb.zip" gives "zip" and does not. The comparison
    // is case-sensitive, so "trips.DLB" is refused. With no dot the whole name is compared.
    return name.substr(dot == std::string::npos ? 0 : dot + 1) == "dlb";
}
}  // namespace

bool DrivloAppDelegate::didFinishLaunchingWithOptions(UIApplication&, const UserInfo& launchOptions) {
    FileLogger::instance().writeToTextFileWithText("appDelegate -> didFinishalLaunchingWithOptions -> Start");
    // Set before the other steps, so that an uncaught exception in any of them already reaches the
    // log file.
    NSSetUncaughtExceptionHandler([](const std::string& description, const std::vector<std::string>& symbols) {
        FileLogger::instance().writeToTextFileWithText(stringWithFormat("CRASH: %@", description));
        std::string stack;
        for (const auto& symbol : symbols) stack += symbol + "\n";
        FileLogger::instance().writeToTextFileWithText(stringWithFormat("Stack Trace: %@", stack));
    });
    // Each entry is added after its step returns, so the last entry names the last recorded step
    // that finished.
    startupSteps_.push_back("logger");
    ThirdPartyAPIs().initFirebase();
    startupSteps_.push_back("cloud");

    // The tick's first turn runs here, before the store has its context: what
    // it reaches must not need the store yet.
    tickInitializer_ = std::make_shared<DetectionTickInitializer>();
    // The initializer is kept in a member so that it outlives this method.
    tickInitializer_->setupLocationManager();
    tickInitializer_->setupAutoCallbackTimer();
    startupSteps_.push_back(AppCentral::instance().getContext() ? "location, tick" : "location, tick (no store yet)");

    ThirdPartyAPIs().initialize();
    startupSteps_.push_back("parameters, StartApp, keys");
    // Kept in a member because the notification check below and the return to the foreground use
    // it again. The window is passed on as it is and may be null.
    appInitializer_ = std::make_shared<AppSettingsInitializer>(window_);
    appInitializer_->initialize();
    startupSteps_.push_back("error registry, appearance, keyboard, audio, banner");

    rootViewCtrl_ = std::make_shared<RootViewCtrl>();
    if (window_) {
        window_->setRootViewController(rootViewCtrl_);
        window_->makeKeyAndVisible();
    }
    // Registered even when there is no window, so code that asks AppCentral for the root finds it
    // either way.
    AppCentral::instance().setRootViewCtrl(rootViewCtrl_);
    startupSteps_.push_back("root controller");

    // A restore cut off half way is put back before the store opens: opening
    // would make an empty store where the live one had been moved aside.
    RestoreProcess().putBackInterruptedSwap();
    store_ = std::make_shared<AppDelegateStore>();
    // From here on AppCentral has a context to give out; anything that needs the store belongs
    // after this line.
    AppCentral::instance().setContext(store_->persistentContainer()->viewContext());
    AppCentral::instance().setDelegate(store_);
    readEverySetting();
    store_->saveContext();
    installPlaceSearch();
    installRoadRouting();
    MapTileSource::installConfigured();
    RoadMapSource::installConfigured();
    startupSteps_.push_back("store");

    // Runs after the settings were read, so the version keys already hold at least their defaults.
    AppVersionManager().initialize();
    startupSteps_.push_back("version steps");
    MileageRateProcess::defaultInitializer();
    startupSteps_.push_back("fallback rate card");
    // A drive cut off by a killed process is completed from what was stored.
    InterruptedTripRecovery::completeInterruptedTrips();
    startupSteps_.push_back("interrupted trips");

    // Mail the person sends goes from the address they signed in with.
    MFMailComposeViewController::setAccountAddress([] {
        auto user = FIRAuth::auth().currentUser();
        return user ? user->email : std::string();
    });
    // The host is in place before signIn runs. shared_from_this needs the delegate to be owned by
    // a shared_ptr; otherwise it throws.
    SignInManager::setHost(shared_from_this());
    const bool signedIn = SignInManager().signIn();
    // Only a signed-in launch checks notifications here; one that lands in onboarding skips it.
    if (signedIn) appInitializer_->checkIfNotificationEnabled(shared_from_this());
    startupSteps_.push_back(signedIn ? "sign-in gate: main interface, notification permission"
                                     : "sign-in gate: onboarding");
    // Only the presence of the location key counts, not its value. Logging the event relies on the
    // cloud set-up done near the top.
    if (launchOptions.count(UIApplicationLaunchOptionsLocationKey)) {
        FIRAnalytics::logEventWithName("AppDelegate_AutoStart_Background");
        startupSteps_.push_back("AppDelegate_AutoStart_Background");
    }
    ThirdPartyAPIs().setupRatingReminder();
    startupSteps_.push_back("rating reminder");
    // Mail kept in the Outbox by an earlier run goes out when it can; a
    // hand-over cut off by a run killed meanwhile goes again.
    MailOutbox::recoverHandOvers();
    MFMailComposeViewController::alertOnMailSetAside();
    MailDispatch::sendKept();
    // The launch reports success whether it ended in the main interface or in onboarding.
    return true;
}

// Uses appInitializer_ without a null check, so the launch method must have got as far as creating
// it.
void DrivloAppDelegate::applicationWillEnterForeground(UIApplication&) {
    RatingReminderKit::sharedInstance().appEnteredForeground(true);
    appInitializer_->checkBackgroundRefresh();
    appInitializer_->checkLocationService();
}

// The store must exist by now, as it is used unchecked. The save comes last, after the alert has
// been scheduled.
void DrivloAppDelegate::applicationWillTerminate(UIApplication&) {
    AppNotificationSettings::instance().scheduleAppTerminateAlert();
    store_->saveContext();
}

void DrivloAppDelegate::willPresentNotification(UNUserNotificationCenter&,
                                                const std::shared_ptr<UNNotification>& notification,
                                                std::function<void(UNNotificationPresentationOptions)> completionHandler) {
    SystemLog::write(stringWithFormat("willPresentNotification User Info : %@",
                                      describe(notification->request->content().userInfo)));
    // Each notification that arrives while the application is in front gets the same badge, sound
    // and alert, whatever it carries.
    completionHandler(UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionSound |
                      UNNotificationPresentationOptionAlert);
}

void DrivloAppDelegate::didReceiveNotificationResponse(UNUserNotificationCenter&, const UNNotificationResponse& response,
                                                       std::function<void()> completionHandler) {
    // The value logged is the request's identifier, not its user-info dictionary. Opening a
    // notification leads to no particular screen from here.
    SystemLog::write(stringWithFormat("didReceiveNotificationResponse User Info : %@",
                                      response.notification->request->identifier()));
    completionHandler();
}

// Writes one line for each installed family, followed by a line for each of its fonts.
void DrivloAppDelegate::myFonts() {
    for (const auto& family : installedFontFamilies()) {
        SystemLog::write(stringWithFormat("Font family name: %@", family.familyName));
        for (const auto& name : family.fontNames) SystemLog::write(stringWithFormat("--Font name: %@", name));
    }
}

void DrivloAppDelegate::startApp() {
    // Does nothing until the launch has created the root controller.
    if (rootViewCtrl_) rootViewCtrl_->startApp();
}

std::shared_ptr<UIViewController> DrivloAppDelegate::makeOnboarding(std::shared_ptr<ZVFIRAuthentication> auth,
                                                                    std::shared_ptr<Authorization> authorize) {
    auto onboarding = std::make_shared<OnboardingViewController>();
    onboarding->auth_ = std::move(auth);
    onboarding->authorize_ = std::move(authorize);
    // Held weakly so that the onboarding screen does not keep the root alive. The pointer is taken
    // now, so the root must already exist; otherwise the start callback does nothing.
    std::weak_ptr<RootViewCtrl> root = rootViewCtrl_;
    onboarding->startApp_ = [root] {
        if (auto shown = root.lock()) shown->startApp();
    };
    // The maker's parameters must keep matching what onboarding passes: a delegate, then the auth
    // and authorize objects.
    onboarding->loginScreenMaker_ = AppScreens::makeLoginScreen;
    return onboarding;
}

bool DrivloAppDelegate::openURL(UIApplication&, const std::string& url, const UserInfo&) {
    // No sign-in client runs here, so none claims the URL.
    SystemLog::write("Open URL 0");
    processURL(url);
    // False is returned for every address, even a backup that has just raised the restore
    // question.
    return false;
}

void DrivloAppDelegate::processURL(const std::string& url) {
    SystemLog::write("Restore URL " + url);
    // Other addresses end here, having only been logged.
    if (!isBackupArchive(url)) return;
    auto alert = ZVCustomAlertView::create();
    alert->alertWithTitle("Restore Trips",
                          "Are you sure that you want to restore this Backup data? Restoring it will remove the existing "
                          "trips and replace them with the trips from the email backup.",
                          "Yes", "No");
    alert->showTitleImage(true);
    // The alert stores the handler below, so an owning pointer to the alert inside it would keep
    // the alert alive for good. The root and the delegate are held weakly too, as either may be
    // gone by the time the person answers.
    std::weak_ptr<ZVCustomAlertView> weakAlert = alert;
    std::weak_ptr<RootViewCtrl> weakRoot = rootViewCtrl_;
    std::weak_ptr<DrivloAppDelegate> weakSelf = weak_from_this();
    alert->setActionHandler([weakAlert, weakRoot, weakSelf, url](long action) {
        // Only the default button, "Yes", restores; any other action goes straight to closing the
        // alert and leaves the last result as it was.
        if (action == ZVCustomAlertView::kDefaultButton) {
            RestoreController restoreCtrl;
            restoreCtrl.rootViewCtrl_ = weakRoot.lock();
            // The alert stays up until restore returns. Any code other than AOk is recorded as a
            // failure, and if the delegate is gone the result is simply dropped.
            const auto result = restoreCtrl.restore(url);
            if (auto self = weakSelf.lock()) self->lastRestoreSucceeded_ = result->code_ == RestoreErrorCode::AOk;
        }
        if (auto shown = weakAlert.lock()) shown->closeAlertView();
    });
    // Without a window the question is not put on screen, so no answer comes and no restore
    // starts.
    if (window_) window_->addSubview(alert);
}
