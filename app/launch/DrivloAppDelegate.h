#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/services/SignInManager.h"
#include "platform/notify/UNUserNotificationCenterDelegate.h"
#include "platform/ui/UIApplicationDelegate.h"

class AppDelegateStore;
class AppSettingsInitializer;
class DetectionTickInitializer;
class RootViewCtrl;

// Where the application starts and where the platform's lifecycle,
// notification and URL callbacks arrive. Launch runs the start-up in its fixed
// order; a return to the foreground re-checks background refresh and the
// location permission; termination shows the keep-running notice and saves
// the store; an opened backup archive leads to the restore prompt.
class DrivloAppDelegate : public UIApplicationDelegate,
                          public UNUserNotificationCenterDelegate,
                          public SignInGateHost,
                          public std::enable_shared_from_this<DrivloAppDelegate> {
public:
    bool didFinishLaunchingWithOptions(UIApplication& application, const UserInfo& launchOptions) override;
    void applicationWillEnterForeground(UIApplication& application) override;
    void applicationWillTerminate(UIApplication& application) override;
    bool openURL(UIApplication& application, const std::string& url, const UserInfo& options) override;
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

    // A notice that arrives in the foreground is shown as in the background.
    void willPresentNotification(UNUserNotificationCenter& center, const std::shared_ptr<UNNotification>& notification,
                                 std::function<void(UNNotificationPresentationOptions)> completionHandler) override;
    // A tap on a notice only brings the application forward.
    void didReceiveNotificationResponse(UNUserNotificationCenter& center, const UNNotificationResponse& response,
                                        std::function<void()> completionHandler) override;

    // The sign-in gate's side: the main interface, or onboarding ending in the login screen.
    void startApp() override;
    std::shared_ptr<UIViewController> makeOnboarding(std::shared_ptr<ZVFIRAuthentication> auth,
                                                     std::shared_ptr<Authorization> authorize) override;

    // A developer's diagnostic, never called by the application: logs every
    // installed font family and, under it, each of its fonts.
    void myFonts();

    const std::shared_ptr<AppDelegateStore>& store() const { return store_; }
    const std::shared_ptr<RootViewCtrl>& rootController() const { return rootViewCtrl_; }
    const std::shared_ptr<AppSettingsInitializer>& appInitializer() const { return appInitializer_; }
    // The location start-up with the 30-second tick.
    const std::shared_ptr<DetectionTickInitializer>& tickInitializer() const { return tickInitializer_; }
    // The start-up steps of this launch, in the order they ran.
    const std::vector<std::string>& startupSteps() const { return startupSteps_; }
    // Whether the last restore the user said yes to went through; nothing
    // before the first.
    std::optional<bool> lastRestoreSucceeded() const { return lastRestoreSucceeded_; }

private:
    // Shows the restore prompt for a backup archive ("*.dlb"); leaves every other URL alone.
    void processURL(const std::string& url);

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<AppDelegateStore> store_;
    std::shared_ptr<RootViewCtrl> rootViewCtrl_;
    std::shared_ptr<AppSettingsInitializer> appInitializer_;
    std::shared_ptr<DetectionTickInitializer> tickInitializer_;
    std::optional<bool> lastRestoreSucceeded_;
    std::vector<std::string> startupSteps_;
};
