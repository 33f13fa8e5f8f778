/*
 * Moves the shared application's state_ through launch, activation, background and return, telling
 * the delegate and then the notification observers at each step. A foreground launch and
 * enterForeground both end in becomeActive. The delegate is fetched again for each callback and
 * may be missing; the notifications go out regardless. openURL concerns the delegate alone and
 * posts nothing.
 */
#include "platform/ui/ApplicationDriver.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"

namespace {
void post(const std::string& name, UserInfo userInfo = {}) {
    NSNotificationCenter::defaultCenter().postNotificationName(name, &UIApplication::sharedApplication(),
                                                               std::move(userInfo));
}
}  // namespace

void ApplicationDriver::becomeActive() {
    UIApplication& app = UIApplication::sharedApplication();
    // Set before the delegate is called, so that it and the observers already read the active
    // state.
    app.state_ = UIApplicationStateActive;
    if (auto delegate = app.delegate()) delegate->applicationDidBecomeActive(app);
    post(UIApplicationDidBecomeActiveNotification);
}

bool ApplicationDriver::launch(const UserInfo& options, bool inBackground) {
    UIApplication& app = UIApplication::sharedApplication();
    app.state_ = inBackground ? UIApplicationStateBackground : UIApplicationStateInactive;
    bool answer = true;
    if (auto delegate = app.delegate()) {
        if (!delegate->window()) delegate->setWindow(UIWindow::create(UIScreen::mainScreen().bounds()));
        // A false answer does not stop the launch: the notification and the activation still
        // follow, and the caller only gets the value back.
        answer = delegate->didFinishLaunchingWithOptions(app, options);
    }
    post(UIApplicationDidFinishLaunchingNotification, options);
    if (!inBackground) becomeActive();
    return answer;
}

void ApplicationDriver::enterBackground() {
    UIApplication& app = UIApplication::sharedApplication();
    if (app.state_ == UIApplicationStateBackground) return;
    // An application that is inactive has nothing to resign and goes straight to the background
    // step.
    if (app.state_ == UIApplicationStateActive) {
        if (auto delegate = app.delegate()) delegate->applicationWillResignActive(app);
        post(UIApplicationWillResignActiveNotification);
    }
    app.state_ = UIApplicationStateBackground;
    if (auto delegate = app.delegate()) delegate->applicationDidEnterBackground(app);
    post(UIApplicationDidEnterBackgroundNotification);
}

void ApplicationDriver::enterForeground() {
    UIApplication& app = UIApplication::sharedApplication();
    if (app.state_ != UIApplicationStateBackground) return;
    // The state is still background while the delegate and the observers hear of the return.
    if (auto delegate = app.delegate()) delegate->applicationWillEnterForeground(app);
    post(UIApplicationWillEnterForegroundNotification);
    app.state_ = UIApplicationStateInactive;
    becomeActive();
}

void ApplicationDriver::terminate() {
    UIApplication& app = UIApplication::sharedApplication();
    // Only announces the end: state_ is left as it was, and the process is not ended here.
    if (auto delegate = app.delegate()) delegate->applicationWillTerminate(app);
    post(UIApplicationWillTerminateNotification);
}

bool ApplicationDriver::openURL(const std::string& url, const UserInfo& options) {
    UIApplication& app = UIApplication::sharedApplication();
    auto delegate = app.delegate();
    return delegate ? delegate->openURL(app, url, options) : false;
}
