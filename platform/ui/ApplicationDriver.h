#pragma once
#include <string>

#include "platform/foundation/NSNotificationCenter.h"

// Plays the system's side of the application's life (tests, the demo and
// UIApplicationMain): each moment goes to the delegate first, then out as a
// notification, in the platform's order, with the application's state moved
// as the platform moves it.
class ApplicationDriver {
public:
    // Launch: a window with the screen's bounds (hidden, not key) goes to the
    // delegate (setWindow) when it has none; then didFinishLaunchingWithOptions,
    // UIApplicationDidFinishLaunchingNotification (userInfo: the options), and,
    // unless launched in the background, applicationDidBecomeActive and its
    // notification. The state is inactive during launch, then active (or
    // background). Returns the delegate's answer (true without a delegate).
    static bool launch(const UserInfo& options = {}, bool inBackground = false);
    // From active: applicationWillResignActive (state inactive after it), then
    // applicationDidEnterBackground (state background before it), each followed by its
    // notification. Does nothing when already in the background.
    static void enterBackground();
    // From the background: applicationWillEnterForeground (state inactive after it),
    // then applicationDidBecomeActive (state active before it), each followed by its
    // notification. Does nothing unless in the background.
    static void enterForeground();
    // applicationWillTerminate, then its notification.
    static void terminate();
    // Hands `url` to the delegate; its answer (false without a delegate).
    static bool openURL(const std::string& url, const UserInfo& options = {});

private:
    static void becomeActive();
};
