#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSNotificationCenter.h"

class UIApplication;
class UIWindow;

// The application's delegate: where launch, lifecycle moments and opened URLs
// arrive. Every member is optional; the defaults do nothing (launch and URL
// answer as the platform does without a delegate method).
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    // Launch options: UIApplicationLaunchOptionsLocationKey and the like.
    virtual bool didFinishLaunchingWithOptions(UIApplication& application, const UserInfo& launchOptions) {
        (void)application;
        (void)launchOptions;
        return true;
    }
    virtual void applicationWillResignActive(UIApplication& application) { (void)application; }
    virtual void applicationDidEnterBackground(UIApplication& application) { (void)application; }
    virtual void applicationWillEnterForeground(UIApplication& application) { (void)application; }
    virtual void applicationDidBecomeActive(UIApplication& application) { (void)application; }
    virtual void applicationWillTerminate(UIApplication& application) { (void)application; }
    // Whether the URL was handled.
    virtual bool openURL(UIApplication& application, const std::string& url, const UserInfo& options) {
        (void)application;
        (void)url;
        (void)options;
        return false;
    }

    // The application's main window, which the platform makes at launch and
    // hands over here; a delegate without one answers nullptr.
    virtual std::shared_ptr<UIWindow> window() const { return nullptr; }
    virtual void setWindow(std::shared_ptr<UIWindow> window) { (void)window; }
};
