#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/UIWindowScene.h"

enum UIApplicationState {
    UIApplicationStateActive = 0,
    UIApplicationStateInactive = 1,
    UIApplicationStateBackground = 2,
};

enum UIBackgroundRefreshStatus {
    UIBackgroundRefreshStatusRestricted = 0,
    UIBackgroundRefreshStatusDenied = 1,
    UIBackgroundRefreshStatusAvailable = 2,
};

// Lifecycle notifications, posted by the application (object: the application)
// right after the delegate heard of the same moment.
inline const std::string UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline const std::string UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline const std::string UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline const std::string UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline const std::string UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline const std::string UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

// Launch option keys.
inline const std::string UIApplicationLaunchOptionsLocationKey = "UIApplicationLaunchOptionsLocationKey";
inline const std::string UIApplicationLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";

// The URL of this application's page in the system settings.
inline const std::string UIApplicationOpenSettingsURLString = "app-settings:";

// The running application: its delegate, state, windows and the scene they share.
class UIApplication {
public:
    static UIApplication& sharedApplication();
    // Puts the application back to a fresh start so a test begins with no UI at
    // all: no windows, a fresh scene, the default phone screen, no delegate,
    // active, background refresh available, badge 0, no network spinner, no opened URLs, no first
    // responder and no recorded view animations.
    static void resetSharedApplication();

    // The application keeps its delegate (the platform made it at launch).
    std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // Active until ApplicationDriver says otherwise.
    UIApplicationState applicationState() const { return state_; }
    // Settable by tests and the demo (a device setting).
    UIBackgroundRefreshStatus backgroundRefreshStatus() const { return backgroundRefreshStatus_; }
    void setBackgroundRefreshStatus(UIBackgroundRefreshStatus status) { backgroundRefreshStatus_ = status; }
    // The status bar's spinner that says the application is waiting on the
    // network; screens turn it on and off around their requests.
    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }
    long applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(long number) { badgeNumber_ = number; }

    // Asks the system to open `url` (recorded in openedURLs); the completion,
    // if any, gets on a later turn whether it was opened: true, unless a
    // desktop opener is installed and it said no.
    void openURL(const std::string& url, const UserInfo& options, std::function<void(bool)> completion);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // What opens links on the desktop the application runs in: given the
    // address and a completion to tell (on the main run loop) whether it
    // opened. None: addresses are only recorded.
    using URLOpener = std::function<void(const std::string& url, std::function<void(bool)> completion)>;
    void setDesktopURLOpener(URLOpener opener) { desktopURLOpener_ = std::move(opener); }
    bool hasDesktopURLOpener() const { return static_cast<bool>(desktopURLOpener_); }

    // The windows still alive, in the order they were made.
    std::vector<std::shared_ptr<UIWindow>> windows() const;
    // The same windows front to back: higher level first, then later ones first.
    std::vector<std::shared_ptr<UIWindow>> windowsFrontToBack() const;
    // The first window that is key; nullptr while none is (early in launch).
    std::shared_ptr<UIWindow> keyWindow() const;
    // The view a touch at `point` (screen coordinates) lands on: the frontmost
    // visible window that takes it decides. nullptr when none does.
    std::shared_ptr<UIView> hitTest(CGPoint point) const;

    std::shared_ptr<UIWindowScene> mainScene() const { return mainScene_; }

private:
    friend class UIWindow;
    friend class ApplicationDriver;
    void registerWindow(const std::shared_ptr<UIWindow>& window);

    std::vector<std::weak_ptr<UIWindow>> windows_;
    std::shared_ptr<UIWindowScene> mainScene_ = std::make_shared<UIWindowScene>();
    std::shared_ptr<UIApplicationDelegate> delegate_;
    UIApplicationState state_ = UIApplicationStateActive;
    UIBackgroundRefreshStatus backgroundRefreshStatus_ = UIBackgroundRefreshStatusAvailable;
    long badgeNumber_ = 0;
    bool networkActivityIndicatorVisible_ = false;
    std::vector<std::string> openedURLs_;
    URLOpener desktopURLOpener_;
};

// The program's entry: installs `delegate`, launches the application and runs
// the main run loop until it is stopped. Returns 0.
int UIApplicationMain(std::shared_ptr<UIApplicationDelegate> delegate);
