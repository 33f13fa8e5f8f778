/*
 * Checks that the driver takes the application through launch, background, foreground and
 * termination with the right callbacks in the right order. The delegate's callbacks and the posted
 * notifications go into one log, so their relative order can be compared directly, and each
 * callback is logged with the application state it saw. Further tests cover URLs in both
 * directions, those handed to the delegate and those the application asks the system to open, and
 * the reset of the shared application.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Log = std::vector<std::string>;

std::string stateName(UIApplicationState state) {
    switch (state) {
        case UIApplicationStateActive:
            return "active";
        case UIApplicationStateInactive:
            return "inactive";
        case UIApplicationStateBackground:
            return "background";
    }
    // Reached for a value outside the three states, so that a wrong state shows in the log.
    return "?";
}

// Logs each callback with the state the application is in at that moment.
struct RecordingDelegate : UIApplicationDelegate {
    // Not owned. The fixture sets it before it installs the delegate, because note() uses it
    // without a check.
    Log* log = nullptr;
    std::shared_ptr<UIWindow> window_;
    UserInfo launchOptions;
    void note(UIApplication& app, const std::string& what) {
        log->push_back(what + " (" + stateName(app.applicationState()) + ")");
    }

    bool didFinishLaunchingWithOptions(UIApplication& app, const UserInfo& options) override {
        launchOptions = options;
        note(app, "didFinishLaunching");
        // Answers false so that a test can tell the delegate's answer from a fixed success, and
        // can see that the launch goes on regardless.
        return false;
    }
    void applicationWillResignActive(UIApplication& app) override { note(app, "willResignActive"); }
    void applicationDidEnterBackground(UIApplication& app) override { note(app, "didEnterBackground"); }
    void applicationWillEnterForeground(UIApplication& app) override { note(app, "willEnterForeground"); }
    void applicationDidBecomeActive(UIApplication& app) override { note(app, "didBecomeActive"); }
    void applicationWillTerminate(UIApplication& app) override { note(app, "willTerminate"); }
    bool openURL(UIApplication& app, const std::string& url, const UserInfo&) override {
        note(app, "openURL " + url);
        // The comparison is case-sensitive: "trips.dlb" is accepted and "trips.DLB" is not.
        return url.ends_with(".dlb");
    }
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }
};

class ApplicationDriverTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        delegate = std::make_shared<RecordingDelegate>();
        delegate->log = &log;
        UIApplication::sharedApplication().setDelegate(delegate);
        // An object to register under; its value is not used.
        observer = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(observer, "", [this](const NSNotification& n) {
            // Keeps the application's own notifications and leaves out others that pass through
            // the shared center.
            if (n.name.starts_with("UIApplication")) log.push_back(n.name);
        });
    }

    // Declared before the delegate and so destroyed after it, which keeps the delegate's pointer
    // valid for as long as the fixture holds the delegate.
    Log log;
    std::shared_ptr<RecordingDelegate> delegate;
    std::shared_ptr<int> observer;
};
}  // namespace

TEST_F(ApplicationDriverTest, LaunchGivesTheDelegateAWindowThenBecomesActive) {
    UserInfo options{{UIApplicationLaunchOptionsLocationKey, true}};
    EXPECT_FALSE(ApplicationDriver::launch(options));  // the delegate's answer
    EXPECT_EQ(log, (Log{"didFinishLaunching (inactive)", UIApplicationDidFinishLaunchingNotification,
                        "didBecomeActive (active)", UIApplicationDidBecomeActiveNotification}));
    EXPECT_TRUE(delegate->launchOptions.count(UIApplicationLaunchOptionsLocationKey));
    ASSERT_NE(delegate->window(), nullptr);
    EXPECT_EQ(delegate->window()->frame(), UIScreen::mainScreen().bounds());
    // The driver supplies a window of the screen's size but does not show it. That is left to the
    // delegate, and this one does nothing with it.
    EXPECT_FALSE(delegate->window()->isKeyWindow());
    EXPECT_TRUE(delegate->window()->isHidden());
}

TEST_F(ApplicationDriverTest, BackgroundLaunchStaysInTheBackground) {
    ApplicationDriver::launch({}, true);
    // The state is already "background" during the launch callback, and neither the active
    // callback nor its notification follows.
    EXPECT_EQ(log, (Log{"didFinishLaunching (background)", UIApplicationDidFinishLaunchingNotification}));
    EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationStateBackground);
}

TEST_F(ApplicationDriverTest, EachMomentReachesTheDelegateBeforeItsNotification) {
    ApplicationDriver::launch();
    // Launching logs entries of its own, which are cleared so that the comparison below starts
    // with the first transition.
    log.clear();
    ApplicationDriver::enterBackground();
    ApplicationDriver::enterBackground();  // already there: nothing
    ApplicationDriver::enterForeground();
    ApplicationDriver::enterForeground();  // already active: nothing
    ApplicationDriver::terminate();
    // The state changes between the callbacks: willResignActive still sees "active" and
    // willEnterForeground still sees "background", while the two "did" callbacks see the new
    // state. Terminating from the active state does not resign it first.
    EXPECT_EQ(log, (Log{"willResignActive (active)", UIApplicationWillResignActiveNotification,
                        "didEnterBackground (background)", UIApplicationDidEnterBackgroundNotification,
                        "willEnterForeground (background)", UIApplicationWillEnterForegroundNotification,
                        "didBecomeActive (active)", UIApplicationDidBecomeActiveNotification, "willTerminate (active)",
                        UIApplicationWillTerminateNotification}));
}

TEST_F(ApplicationDriverTest, OpenedURLsGoToTheDelegateAndRequestsToTheSystemAreRecorded) {
    EXPECT_TRUE(ApplicationDriver::openURL("file:///Inbox/trips.dlb"));
    EXPECT_FALSE(ApplicationDriver::openURL("file:///Inbox/trips.DLB"));
    // Both URLs reached the delegate, so the false for the second is the delegate's answer and not
    // a filter in the driver. Opening a URL posts no notification that the log would pick up.
    EXPECT_EQ(log.size(), 2u);

    auto& app = UIApplication::sharedApplication();
    bool opened = false;
    app.openURL(UIApplicationOpenSettingsURLString, {}, [&](bool success) { opened = success; });
    // The completion handler may be null; the request is recorded all the same.
    app.openURL("https://example.org", {}, nullptr);
    EXPECT_FALSE(opened);  // the answer comes on a later turn
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"app-settings:", "https://example.org"}));

    // With no delegate there is nobody to take the URL, and the answer is false.
    UIApplication::sharedApplication().setDelegate(nullptr);
    EXPECT_FALSE(ApplicationDriver::openURL("file:///x.dlb"));
}

TEST_F(ApplicationDriverTest, ResetRestoresTheDeviceSettings) {
    auto& app = UIApplication::sharedApplication();
    // Moves each value away from its default, since a reset that missed one would otherwise go
    // unnoticed.
    app.setBackgroundRefreshStatus(UIBackgroundRefreshStatusDenied);
    app.setApplicationIconBadgeNumber(3);
    ApplicationDriver::enterBackground();
    app.openURL("app-settings:", {}, nullptr);

    UIApplication::resetSharedApplication();
    // Read through the reference taken before the reset: the shared application is restored in
    // place, so such references stay valid.
    EXPECT_EQ(app.delegate(), nullptr);
    EXPECT_EQ(app.applicationState(), UIApplicationStateActive);
    EXPECT_EQ(app.backgroundRefreshStatus(), UIBackgroundRefreshStatusAvailable);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(app.openedURLs().empty());
}
