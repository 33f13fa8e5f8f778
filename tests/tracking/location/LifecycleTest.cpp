/*
 * Checks how location trackers respond to app lifecycle notifications, expiring background tasks,
 * location errors and missing permissions. Two trackers share one location manager and both hear
 * the notifications, so events and completion requests come once per tracker, while the manager
 * shows the state left by the last one to act. The tests post a notification, expire a simulated
 * task or change the simulated service, and then read the outcome from the manager, the analytics
 * record, the pending notices, the log file or the alert on the root view controller.
 */
#include <fstream>
#include <sstream>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/DeviceInfoProvider.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "store/AppSettingManager.h"
#include "store/logging/FileLogger.h"
#include "tests/tracking/location/TrackingFixture.h"
#include "tracking/location/TrackingNotifications.h"

namespace {
// Compared with the notice body character for character, the space before the exclamation mark
// included.
const std::string kKeepRunning =
    "Keep it running ! To automatically detect and track your mileage, Open and run the App in the background";

class LifecycleTest : public TrackingFixture {
protected:
    void SetUp() override {
        TrackingFixture::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 390, 844));
        root = std::make_shared<UIViewController>();
        // shownAlert looks only at what this root presents, so the window holding it is made key
        // and visible before the test body runs.
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // The order of creation matters: the background test expects the tracker created last to
        // end up as the manager's delegate.
        detectorTracker = LocationTracker::create();
        userTracker = LocationTracker::create();
    }
    static void post(const std::string& name) { NSNotificationCenter::defaultCenter().postNotificationName(name); }
    // Null both when nothing is presented and when the presented controller is not an alert.
    std::shared_ptr<UIAlertController> shownAlert() const {
        return std::dynamic_pointer_cast<UIAlertController>(root->presentedViewController());
    }
    // A log file that cannot be opened gives an empty string, so searches in it find nothing.
    static std::string logText() {
        std::ifstream in(FileLogger::logFilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The size check has to
    // stop here because the lines after it index the first action.
    void expectOkAlert(const std::string& title, const std::string& message) const {
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->message(), message);
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0]->title(), "Ok");
        EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyleCancel);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<LocationTracker> detectorTracker;
    std::shared_ptr<LocationTracker> userTracker;
};
}  // namespace

TEST_F(LifecycleTest, TheSharedManagerIsSetUpOnceForNavigationInTheBackground) {
    // Version and status are set before the test fetches the shared manager, since fetching it
    // leads to the permission request. The run loop is drained before the resulting status is
    // read.
    DeviceInfoProvider::setCurrent(DeviceInfoProvider{"iPhone15,3", DeviceInfoProvider::Idiom::Phone, "17.0"});
    LocationService::shared().setAuthorizationStatus(kCLAuthorizationStatusNotDetermined);
    auto shared = manager();
    EXPECT_EQ(shared, manager());
    EXPECT_EQ(shared->desiredAccuracy(), kCLLocationAccuracyBestForNavigation);
    EXPECT_TRUE(shared->allowsBackgroundLocationUpdates());
    EXPECT_FALSE(shared->pausesLocationUpdatesAutomatically());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusAuthorizedAlways);  // asked and granted
}

TEST_F(LifecycleTest, SystemsBeforeVersionEightAreNotAskedForAlwaysPermission) {
    DeviceInfoProvider::setCurrent(DeviceInfoProvider{"iPhone7,2", DeviceInfoProvider::Idiom::Phone, "7.1.2"});
    LocationService::shared().setAuthorizationStatus(kCLAuthorizationStatusNotDetermined);
    detectorTracker->startLocationTracking2();
    // Drained here too, so that a request still waiting for its answer is not mistaken for one
    // never made.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(CLLocationManager::authorizationStatus(), kCLAuthorizationStatusNotDetermined);
}

TEST_F(LifecycleTest, LeavingTheForegroundDropsToKilometreAccuracyWithSignificantChanges) {
    for (const auto& name : {UIApplicationWillResignActiveNotification, UIApplicationWillTerminateNotification}) {
        // Each pass starts tracking anew and switches monitoring off by hand, so the second
        // notification cannot pass on the monitoring the first one left on.
        detectorTracker->startLocationTracking2();
        manager()->stopMonitoringSignificantLocationChanges();
        post(name);
        EXPECT_EQ(manager()->desiredAccuracy(), kCLLocationAccuracyKilometer) << name;
        EXPECT_TRUE(manager()->isMonitoringSignificantLocationChanges()) << name;
    }
}

TEST_F(LifecycleTest, EnteringTheBackgroundRestartsFullAccuracyUnderABackgroundTask) {
    // Lowered first, so the full accuracy seen afterwards can only come from the notification.
    manager()->setDesiredAccuracy(kCLLocationAccuracyKilometer);
    post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(manager()->desiredAccuracy(), kCLLocationAccuracyBestForNavigation);
    EXPECT_TRUE(manager()->isUpdatingLocation());
    EXPECT_EQ(manager()->delegate(), userTracker);  // each tracker ran the start sequence; the last one holds it
    EXPECT_EQ(UIBackgroundTasks::shared().begunCount(), 2u);  // one per tracker
    EXPECT_EQ(detectorTracker->bgTask(), BackgroundTaskManager::sharedBackgroundTaskManager());
    EXPECT_EQ(userTracker->bgTask(), BackgroundTaskManager::sharedBackgroundTaskManager());
}

TEST_F(LifecycleTest, AnExpiryAsksToKeepTheAppRunningAndCompletesTheTripOncePerTracker) {
    // The notice depends on this setting; the next test leaves it alone and expects no notice.
    AppSettingManager::setIsAutoDetect(true);
    post(UIApplicationDidEnterBackgroundNotification);
    std::vector<std::string> seen;  // what had happened at each completion request
    auto token = std::make_shared<int>();
    auto noteState = [&](const NSNotification&) {
        seen.push_back(std::to_string(FIRAnalytics::loggedEvents().size()) + " events, accuracy " +
                       std::to_string(static_cast<int>(manager()->desiredAccuracy())));
    };
    NSNotificationCenter::defaultCenter().addObserver(token, kExpiredTripCompleteNotification, noteState);

    const auto master = BackgroundTaskManager::sharedBackgroundTaskManager()->masterTaskId();
    // Two tasks are open at this point. Expiring just the master task calls each tracker once;
    // expiring both would double the completion requests, as the count of 4 in the next test
    // shows.
    ASSERT_TRUE(UIBackgroundTasks::shared().expire(master));
    // The entries prove the order within an expiry. Each tracker logs its event before it asks for
    // completion, so the counts are 1 and 2. The first request still sees -2, the navigation
    // accuracy, and the second sees 1000, because the first tracker lowers the accuracy only after
    // its own request.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 events, accuracy -2", "2 events, accuracy 1000"}));
    EXPECT_EQ(FIRAnalytics::loggedEventNames(),
              (std::vector<std::string>{"AppDelegate_AutoStart_Background", "AppDelegate_AutoStart_Background"}));
    EXPECT_TRUE(FIRAnalytics::loggedEvents()[0].parameters.empty());
    EXPECT_EQ(manager()->desiredAccuracy(), kCLLocationAccuracyKilometer);
    EXPECT_TRUE(manager()->isMonitoringSignificantLocationChanges());

    auto pending = UNUserNotificationCenter::currentNotificationCenter().pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1u);  // the second notice replaced the first
    // Both notices carry this identifier, and adding a request under an identifier that is already
    // pending replaces the older one.
    EXPECT_EQ(pending[0]->identifier(), "FiveSecond");
    EXPECT_EQ(pending[0]->content().body, kKeepRunning);
}

TEST_F(LifecycleTest, WithoutAutomaticDetectionAnExpiryShowsNoNotice) {
    post(UIApplicationDidEnterBackgroundNotification);
    int completions = 0;
    auto token = std::make_shared<int>();
    NSNotificationCenter::defaultCenter().addObserver(token, kExpiredTripCompleteNotification,
                                                      [&](const NSNotification&) { ++completions; });
    UIBackgroundTasks::shared().expireAll();
    EXPECT_EQ(completions, 4);  // two open tasks, two trackers each
    EXPECT_TRUE(UNUserNotificationCenter::currentNotificationCenter().pendingNotificationRequests().empty());
    // Expiry must also end the tasks, not just announce that their time is up.
    EXPECT_TRUE(UIBackgroundTasks::shared().openTasks().empty());
}

TEST_F(LifecycleTest, OnlyTheNetworkErrorIsShown) {
    // A denied permission and a null error both pass without an alert. They are tried before the
    // network error, since the check for an empty root would fail once that alert is up.
    detectorTracker->didFailWithError(manager(), NSError::errorWithDomain("kCLErrorDomain", kCLErrorDenied, "denied"));
    detectorTracker->didFailWithError(manager(), nullptr);
    EXPECT_FALSE(root->presentedViewController());

    // The network error comes through the simulated service, not by a direct call, so tracking has
    // to be started first to make this tracker the manager's delegate.
    detectorTracker->startLocationTracking2();
    LocationService::shared().failWithError(NSError::errorWithDomain("kCLErrorDomain", kCLErrorNetwork, "network"));
    expectOkAlert("Network Error", "Network error due to timeout, interrupted connection, or unreachable host.");
}

TEST_F(LifecycleTest, UserStartedTrackingNeedsLocationServicesAndPermission) {
    struct Case {
        bool enabled;
        CLAuthorizationStatus status;
        bool started, alert;
    };
    // An undetermined status lets tracking start; only denied and restricted hold it back. The
    // alert column is about startLocationTracking alone, which speaks up when location services
    // are off but stays silent when permission is refused.
    const Case cases[] = {
        {true, kCLAuthorizationStatusAuthorizedAlways, true, false},
        {true, kCLAuthorizationStatusNotDetermined, true, false},
        {true, kCLAuthorizationStatusDenied, false, false},
        {true, kCLAuthorizationStatusRestricted, false, false},
        {false, kCLAuthorizationStatusAuthorizedAlways, false, true},
    };
    for (const auto& c : cases) {
        // The service, the shared location manager and any alert still on the root would carry
        // over from the previous case, so all three are cleared before the new conditions are set.
        LocationService::shared().reset();
        LocationTracker::resetShared();
        if (auto shown = root->presentedViewController()) shown->dismissViewControllerAnimated(false, nullptr);
        RunLoop::main().advance(1);
        LocationService::shared().setLocationServicesEnabled(c.enabled);
        LocationService::shared().setAuthorizationStatus(c.status);
        auto tracker = LocationTracker::create();

        EXPECT_EQ(tracker->isTrackingAuthorized(), c.started);
        // isTrackingAuthorized presents an alert for each refusal, denied and restricted included.
        // It is dismissed below, before startLocationTracking runs, so that the two calls' alerts
        // are not confused.
        EXPECT_EQ(shownAlert() != nullptr, !c.started);  // whatever the reason
        if (auto shown = root->presentedViewController()) shown->dismissViewControllerAnimated(false, nullptr);
        RunLoop::main().advance(1);

        tracker->startLocationTracking();
        EXPECT_EQ(manager()->isUpdatingLocation(), c.started) << "status " << c.status;
        // A refused start must not take over the delegate either.
        EXPECT_EQ(manager()->delegate() == tracker, c.started);
        if (c.alert) {
            expectOkAlert("Location Services", "You currently have all location services for this device disabled");
        } else {
            EXPECT_FALSE(root->presentedViewController());
        }

        // The detector's start runs whatever the permissions.
        tracker->startLocationTracking2();
        EXPECT_TRUE(manager()->isUpdatingLocation());
    }
    // The line break at the end of each searched text ties it to the end of a log line, so a line
    // ending in startLocationTracking2 does not match the first one.
    const std::string log = logText();
    EXPECT_NE(log.find("LocationTracker -> startLocationTracking\n"), std::string::npos);
    EXPECT_NE(log.find("allowsBackgroundLocationUpdates True\n"), std::string::npos);
}
