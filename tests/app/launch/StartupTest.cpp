/*
 * Follows the app from start-up through returns to the foreground to termination, and tries two
 * developer diagnostics. The tests prepare the user, permissions or clock first, then launch and
 * read what is left in the app object and in process-wide services such as the notification
 * centre, the analytics log and the rating kit. The recorded list of start-up steps shows the
 * order of the work, and the overlays and prompts show how the app reacts to permissions and to
 * time. Time is simulated, so days pass by advancing the run loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/RatingReminderKit.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/graphics/UIFont.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "store/AppConstants.h"
#include "shell/loaders/DropDownPopup.h"
#include "shell/onboarding/OnboardingViewController.h"
#include "shell/popups/EnableLocationServicesView.h"
#include "shell/startup/AppSettingsInitializer.h"
#include "tests/app/launch/LaunchFixture.h"
#include "tracking/detection/DetectionTickInitializer.h"
#include "tracking/prompts/EnableBackgroundServiceView.h"

namespace {
using Steps = std::vector<std::string>;

// Gives the first match, or names.size() when there is none. Comparing the result with size() is
// therefore how the tests below ask whether a name is present.
std::size_t indexOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST_F(LaunchTest, AFirstLaunchRunsTheStartUpInOrderAndOnboardsTheNewUser) {
    auto& app = launch();
    // The whole list is compared, so a step that is added, dropped, renamed or moved fails here.
    // The order carries meaning: location and the tick are set up before the store is open, and
    // the sign-in gate comes after it.
    EXPECT_EQ(app.startupSteps(), (Steps{"logger", "cloud", "location, tick (no store yet)",
                                         "parameters, StartApp, keys", "error registry, appearance, keyboard, audio, banner",
                                         "root controller", "store", "version steps", "fallback rate card",
                                         "interrupted trips", "sign-in gate: onboarding", "rating reminder"}));
    // What each step left behind.
    EXPECT_EQ(app.window()->rootViewController(), app.rootController());
    // Both sides become shared_ptr<void>, so the two handles are compared by address whatever
    // class each getter declares.
    EXPECT_EQ(std::static_pointer_cast<void>(AppCentral::instance().getRootViewCtrl()),
              std::static_pointer_cast<void>(app.rootController()));
    EXPECT_NE(AppCentral::instance().getContext(), nullptr);
    EXPECT_NE(screen::find<DropDownPopup>(app.window()), nullptr);
    // The timer that checks detection runs from start-up on, even while only the onboarding is
    // showing.
    EXPECT_TRUE(app.tickInitializer()->checkAutoTimer_()->isValid());
    const auto events = FIRAnalytics::loggedEventNames();
    EXPECT_LT(indexOf(events, "StartApp"), indexOf(events, "Onboarding_Welcome_Page_View"));
    EXPECT_TRUE(std::dynamic_pointer_cast<OnboardingViewController>(app.rootController()->presentedViewController()));
    // The onboarding is presented over the root controller, and the tab bar behind it has not been
    // built yet.
    EXPECT_EQ(app.rootController()->tabBarController(), nullptr);
    // Nobody signed in: no notification permission, and the delegate does not present notices.
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    EXPECT_EQ(center.requestedAuthorizationOptions(), 0u);
    EXPECT_EQ(center.delegate(), nullptr);
    screen::render("onboarding");
}

// What start-up's common look gives the controls made after it, and the audio category.
TEST_F(LaunchTest, StartUpGivesNewControlsTheCommonLookAndSetsTheAmbientAudioCategory) {
    // Gives null when the attributes hold no colour, which the check before the launch relies on.
    auto titleColour = [](const NSAttributes& attributes) { return attributeIn<UIColor>(attributes, NSForegroundColorAttributeName); };
    // Read before launch(), so that the colours found later can be credited to start-up. It holds
    // only while no earlier launch has left its look in the process.
    EXPECT_EQ(titleColour(std::make_shared<UINavigationBar>()->titleTextAttributes()), nullptr) << "the platform's look before start-up";
    launch();
    EXPECT_EQ(AVAudioSession::sharedInstance().category(), AVAudioSessionCategoryAmbient);

    auto bar = std::make_shared<UINavigationBar>();
    EXPECT_EQ(*bar->barTintColor(), *UIColor::whiteColor());
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(*bar->tintColor(), *AppConstants::app_theme_color());
    // The title label is read only after the bar has an item to show and a layout pass has run, as
    // that is when its text style is applied.
    bar->setItems({std::make_shared<UINavigationItem>()});
    bar->layoutIfNeeded();
    EXPECT_EQ(*bar->titleLabel()->textColor(), *AppConstants::app_navBar_title_color());
    EXPECT_EQ(bar->titleLabel()->font()->fontName(), "Avenir-Medium");
    EXPECT_DOUBLE_EQ(bar->titleLabel()->font()->pointSize(), 18);

    UITabBarItem item("Home", nullptr, nullptr);
    EXPECT_EQ(*titleColour(item.titleTextAttributesForState(UIControlStateSelected)), *AppConstants::app_theme_color_dark());
    EXPECT_FALSE(std::make_shared<UITabBar>()->isTranslucent());

    auto table = std::make_shared<UITableView>();
    EXPECT_EQ(*table->backgroundColor(), *AppConstants::app_background_color());
    EXPECT_EQ(*table->separatorColor(), *UIColor::clearColor());
    // Each cell gets a highlight of its own.
    auto first = std::make_shared<UITableViewCell>(), second = std::make_shared<UITableViewCell>();
    ASSERT_TRUE(first->selectedBackgroundView());
    // A view can have only one superview. If two cells shared one highlight view, selecting the
    // second would take it away from the first.
    EXPECT_NE(first->selectedBackgroundView(), second->selectedBackgroundView());
    EXPECT_EQ(*first->selectedBackgroundView()->backgroundColor(), *AppConstants::app_tablecell_cell_highlight_color());

    auto segments = std::make_shared<UISegmentedControl>(std::vector<std::string>{"Day", "Month"});
    EXPECT_EQ(*segments->tintColor(), *AppConstants::app_blue_segment_color());
    EXPECT_EQ(*titleColour(segments->titleTextAttributesForState(UIControlStateSelected)), *UIColor::whiteColor());
}

TEST_F(LaunchTest, ASignedInUserGetsTheTabBarAndIsAskedForNotifications) {
    signedUpUser();
    auto& app = launch();
    const auto& steps = app.startupSteps();
    // Guards the index below: size() is unsigned, and subtracting 2 from a shorter list would wrap
    // round to a huge number.
    ASSERT_GE(steps.size(), 2u);
    // The gate is looked up from the end of the list, so steps added earlier in start-up do not
    // disturb this test.
    EXPECT_EQ(steps[steps.size() - 2], "sign-in gate: main interface, notification permission");
    EXPECT_EQ(app.rootController()->presentedViewController(), nullptr);
    ASSERT_NE(tabs(), nullptr);
    EXPECT_EQ(tabs()->viewControllers().size(), 5u);
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    // The options are a bit set: 7 = 1 + 2 + 4, three options requested together. The launch into
    // onboarding leaves this at 0.
    EXPECT_EQ(center.requestedAuthorizationOptions(), 7u);
    // The app object itself is the delegate; it is cast to the interface so that both pointers
    // have the same type.
    EXPECT_EQ(center.delegate(), std::static_pointer_cast<UNUserNotificationCenterDelegate>(app_));
}

TEST_F(LaunchTest, ALaunchByALocationEventStillOnboardsAndLogsItAfterTheGate) {
    auto& app = launch({{UIApplicationLaunchOptionsLocationKey, true}});
    const auto& steps = app.startupSteps();
    ASSERT_GE(steps.size(), 3u);
    // The last three steps are pinned one by one: the background start is noted after the gate and
    // before the rating reminder, and it does not replace the onboarding.
    EXPECT_EQ(steps[steps.size() - 3], "sign-in gate: onboarding");
    EXPECT_EQ(steps[steps.size() - 2], "AppDelegate_AutoStart_Background");
    EXPECT_EQ(steps.back(), "rating reminder");
    const auto events = FIRAnalytics::loggedEventNames();
    // The same name is used for the start-up step and for the analytics event; an index other than
    // size() means that the event was logged.
    EXPECT_NE(indexOf(events, "AppDelegate_AutoStart_Background"), events.size());
    EXPECT_TRUE(std::dynamic_pointer_cast<OnboardingViewController>(app.rootController()->presentedViewController()));
}

TEST_F(LaunchTest, ReturningToTheForegroundShowsOneOverlayPerMissingPermission) {
    auto& app = launch();
    // Each round begins with a return to the foreground, so the app has to be in the background
    // first. The last line of the loop restores that for the next round.
    ApplicationDriver::enterBackground();
    struct Step {
        const char* name;
        CLAuthorizationStatus location;
        UIBackgroundRefreshStatus refresh;
        std::size_t locationOverlays;
        std::size_t refreshOverlays;
    };
    // The rows build on one another, as overlays from one round are still there when the next
    // begins. "then always" shows that an overlay goes away once the permission is given, and
    // "denied again" that a second return does not stack another on top.
    const Step steps[] = {
        {"location only while in use", kCLAuthorizationStatusAuthorizedWhenInUse, UIBackgroundRefreshStatusAvailable, 1, 0},
        {"then always", kCLAuthorizationStatusAuthorizedAlways, UIBackgroundRefreshStatusAvailable, 0, 0},
        {"denied", kCLAuthorizationStatusDenied, UIBackgroundRefreshStatusAvailable, 1, 0},
        {"denied again", kCLAuthorizationStatusDenied, UIBackgroundRefreshStatusAvailable, 1, 0},
        {"not determined", kCLAuthorizationStatusNotDetermined, UIBackgroundRefreshStatusAvailable, 0, 0},
        {"refresh denied", kCLAuthorizationStatusAuthorizedAlways, UIBackgroundRefreshStatusDenied, 0, 1},
        {"refresh restricted too", kCLAuthorizationStatusAuthorizedAlways, UIBackgroundRefreshStatusRestricted, 0, 1},
        {"refresh back on", kCLAuthorizationStatusAuthorizedAlways, UIBackgroundRefreshStatusAvailable, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Both permissions change while the app is in the background, as they would in the
        // system's settings; the return is what makes the app look at them.
        LocationService::shared().setAuthorizationStatus(step.location);
        UIApplication::sharedApplication().setBackgroundRefreshStatus(step.refresh);
        ApplicationDriver::enterForeground();
        screen::settle();
        EXPECT_EQ(screen::findAll<EnableLocationServicesView>(app.window()).size(), step.locationOverlays);
        EXPECT_EQ(screen::findAll<EnableBackgroundServiceView>(app.window()).size(), step.refreshOverlays);
        if (step.refreshOverlays) screen::render("background-refresh");
        ApplicationDriver::enterBackground();
    }
}

TEST_F(LaunchTest, TheRatingReminderCountsLaunchesAndReturnsAndPromptsOnlyWhenDue) {
    // Five uses (launches and returns to the foreground) and a day since the
    // first; after a prompt, two days pass before the next.
    struct Use {
        const char* name;
        bool relaunch;  // otherwise a return to the foreground
        double hoursLater;
        bool prompts;
    };
    // Hours count from the previous use. The uses fall at 0, 1, 2, 3, 4, 24, 71, 72 and 73 hours.
    // The fifth, at 4, has the number but not the day; the sixth, at 24, has both and prompts. The
    // launch at 71 is 47 hours after that prompt and stays quiet, and the return at 72 completes
    // the two days.
    const Use uses[] = {
        {"first launch", true, 0, false},
        {"back to the foreground", false, 1, false},
        {"again", false, 1, false},
        {"a second launch", true, 1, false},
        {"fifth use, but within the first day", false, 1, false},
        {"sixth use, a day after the first", false, 20, true},
        {"a launch within the two days before reminding", true, 47, false},
        {"two days after the prompt", false, 1, true},
        {"just after it", false, 1, false},
    };
    // The reference is used across the resetProcess() calls below, so it relies on the kit staying
    // the same object throughout.
    auto& kit = RatingReminderKit::sharedInstance();
    int count = 0;
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        RunLoop::main().advance(use.hoursLater * 3600);
        // A new process starts its review count afresh.
        if (use.relaunch) resetProcess();
        // Read after the reset and just before the use, so that the difference below counts this
        // row's prompts alone. Read any earlier, it could hold the count of the process that has
        // just ended.
        const int requestsBefore = SKStoreReviewController::requestCount();
        if (use.relaunch) {
            launch();
        } else {
            ApplicationDriver::enterBackground();
            ApplicationDriver::enterForeground();
            screen::settle();
        }
        // `count` is not reset on a relaunch: the kit's number of uses has to carry over from one
        // process to the next, rising from 1 to 9 here.
        EXPECT_EQ(kit.usesCount(), ++count);
        EXPECT_EQ(SKStoreReviewController::requestCount() - requestsBefore, use.prompts ? 1 : 0);
    }
    EXPECT_EQ(kit.significantEventCount(), 3);  // one per launch
}

TEST_F(LaunchTest, TerminationLeavesTheKeepRunningNoticeAndASavedStore) {
    launch();
    ApplicationDriver::terminate();
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    const auto pending = center.pendingNotificationRequests();
    // The notice is recognised by its identifier and by the start of its text: find() returning 0
    // means that the body begins with these words.
    const bool notice = std::any_of(pending.begin(), pending.end(), [](const auto& r) {
        return r->identifier() == "FiveSecond" && r->content().body.find("Keep it running") == 0;
    });
    EXPECT_TRUE(notice);
    // Terminating must leave nothing unsaved in the store's context.
    EXPECT_FALSE(AppCentral::instance().getContext()->hasChanges());
}

// The developer's font diagnostics list the fonts the drawing library really
// has: real families with their own faces, never a generic name such as
// "Sans" nor a face the library would only fake.
TEST_F(LaunchTest, TheFontDiagnosticsLogTheInstalledFamiliesAndTheirFonts) {
    auto& app = launch();
    // Lets the work still pending from the launch finish first, so that its log lines do not end
    // up in the capture.
    screen::settle();
    SystemLog::startCapture();
    app.myFonts();
    const Steps myFonts = SystemLog::captured();
    SystemLog::stopCapture();
    // Each diagnostic gets a capture of its own. The count of `checked` further down works only if
    // no line of the first one is left in it.
    SystemLog::startCapture();
    app.appInitializer()->checkFontsInApp();
    const Steps checked = SystemLog::captured();
    SystemLog::stopCapture();

    const auto family = indexOf(myFonts, "Font family name: DejaVu Sans");
    // The test needs the DejaVu Sans fonts installed on the machine, and stops here when the
    // family is not listed.
    ASSERT_LT(family, myFonts.size());
    const auto bold = indexOf(myFonts, "--Font name: DejaVu Sans Bold");
    ASSERT_LT(bold, myFonts.size());
    EXPECT_GT(bold, family);
    // rfind(text, 0) == 0 asks whether the line starts with the text. Every line between the
    // family's heading and its bold face must be a font of that name; the heading of another
    // family in between would fail.
    for (auto i = family + 1; i < bold; ++i) EXPECT_EQ(myFonts[i].rfind("--Font name: DejaVu Sans ", 0), 0u) << myFonts[i];
    EXPECT_EQ(indexOf(myFonts, "Font family name: Sans"), myFonts.size());
    EXPECT_EQ(indexOf(myFonts, "--Font name: DejaVu Sans Mono Italic"), myFonts.size());

    std::size_t families = 0;
    // Each comparison adds 1 or 0, which counts the headings in the first log.
    for (const auto& line : myFonts) families += line.rfind("Font family name: ", 0) == 0;
    EXPECT_EQ(checked.size(), families) << "one line per family";
    auto dejaVu = std::find_if(checked.begin(), checked.end(),
                               [](const std::string& line) { return line.rfind("DejaVu Sans: (", 0) == 0; });
    // This line has the form "family: (fonts)". The colon in the searched text keeps "DejaVu Sans
    // Mono: (" from being taken for this family.
    ASSERT_NE(dejaVu, checked.end());
    EXPECT_NE(dejaVu->find("DejaVu Sans Bold"), std::string::npos) << *dejaVu;
    EXPECT_EQ(dejaVu->back(), ')');
}

// The developer's permission diagnostic asks for the camera once (this desktop
// has none to give), then for alerts alone every time.
TEST_F(LaunchTest, TheCameraDiagnosticAsksForTheCameraOnceThenForAlerts) {
    auto& app = launch();
    screen::settle();
    auto& center = UNUserNotificationCenter::currentNotificationCenter();
    // The answer to the request for alerts is fixed beforehand, as no user is there to give one.
    center.setAuthorizationAnswerForTesting(false);
    // Keeps only the lines about permissions, so other logging cannot upset the comparison. It
    // reads the running capture without ending it, and a later call sees the earlier lines again.
    auto answers = [] {
        Steps lines;
        for (const auto& line : SystemLog::captured())
            if (line.find("access to") != std::string::npos || line == "Something went wrong") lines.push_back(line);
        return lines;
    };
    SystemLog::startCapture();
    app.appInitializer()->grantCameraPermission();
    screen::settle();
    // The text has to match the logged line letter for letter, "vide" included.
    EXPECT_EQ(answers(), (Steps{"Not granted access to vide", "Something went wrong"}));
    // The launch without a user asked for nothing, so this value comes from the diagnostic: alerts
    // alone.
    EXPECT_EQ(center.requestedAuthorizationOptions(), UNAuthorizationOptionAlert);
    EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo), AVAuthorizationStatusDenied);

    center.setAuthorizationAnswerForTesting(true);
    app.appInitializer()->grantCameraPermission();
    screen::settle();
    // The capture has been running since before the first call. The same two lines as before
    // therefore mean that the second call added none.
    EXPECT_EQ(answers(), (Steps{"Not granted access to vide", "Something went wrong"}))
        << "the camera was decided; granted alerts log nothing";
    SystemLog::stopCapture();
}

}  // namespace
