/*
 * Covers the sign-in gate at launch, the settings restored after a reinstall, and the onboarding
 * configuration. GateTest shows a window with a root controller and registers a RecordingHost with
 * SignInManager; signIn then either starts the app through the host or presents the controller the
 * host made, and the tests read from the host which way it went. The configuration test needs no
 * window and builds on AccountTest directly.
 */
#include <limits>

#include <gtest/gtest.h>

#include "account/services/SignInManager.h"
#include "account/services/ZVFIRConfigCallbacks.h"
#include "account/services/ZVFIRUserProfileTable.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "store/AppSettingManager.h"
#include "tests/account/AccountFixture.h"

namespace {
// Start-up's side of the gate: records what it is asked.
class RecordingHost : public SignInGateHost {
public:
    int started = 0;
    std::shared_ptr<UIViewController> onboarding;
    std::shared_ptr<ZVFIRAuthentication> handedAuth;
    void startApp() override { ++started; }
    // Keeps the controller it hands out, so a test can compare it with the one presented; a null
    // onboarding means the gate never asked for one.
    std::shared_ptr<UIViewController> makeOnboarding(std::shared_ptr<ZVFIRAuthentication> auth,
                                                     std::shared_ptr<Authorization>) override {
        handedAuth = auth;
        onboarding = std::make_shared<UIViewController>();
        return onboarding;
    }
};

// Answers with the fixture's window, so code that finds the window through the application
// delegate arrives at root_.
struct WindowDelegate : UIApplicationDelegate {
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIWindow> window() const override { return window_; }
};

class GateTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        auto delegate = std::make_shared<WindowDelegate>();
        delegate->window_ = window_;
        UIApplication::sharedApplication().setDelegate(delegate);
        root_ = std::make_shared<UIViewController>();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        host_ = std::make_shared<RecordingHost>();
        SignInManager::setHost(host_);
    }
    void TearDown() override {
        // The host and the application delegate are set process-wide and would reach into the next
        // test, so both are cleared before the window and the base fixture go.
        SignInManager::setHost(nullptr);
        UIApplication::sharedApplication().setDelegate(nullptr);
        root_.reset();
        window_.reset();
        AccountTest::TearDown();
    }
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIViewController> root_;
    std::shared_ptr<RecordingHost> host_;
};

TEST_F(GateTest, NobodySignedInGoesThroughOnboarding) {
    EXPECT_FALSE(SignInManager().signIn());
    // Gives a presentation that waits on the run loop the chance to happen before it is checked.
    RunLoop::main().advance(1);
    EXPECT_EQ(host_->started, 0);
    // Being stopped at the gate does not count as a launch.
    EXPECT_EQ(AppSettingManager::appLaunchCount(), 0);
    ASSERT_NE(host_->onboarding, nullptr);
    EXPECT_EQ(root_->presentedViewController(), host_->onboarding);
    EXPECT_EQ(host_->onboarding->modalPresentationStyle(), UIModalPresentationFullScreen);
    EXPECT_EQ(host_->onboarding->modalTransitionStyle(), UIModalTransitionStyleCrossDissolve);
    EXPECT_TRUE(host_->onboarding->isModalInPresentation());
    EXPECT_NE(host_->handedAuth, nullptr);
}

// Two calls stand for two launches: each must start the app and add one to the count, and neither
// may ask for the onboarding.
TEST_F(GateTest, ASignedInUserStartsTheAppAndCountsTheLaunch) {
    signUp("pat@example.com");
    EXPECT_TRUE(SignInManager().signIn());
    EXPECT_TRUE(SignInManager().signIn());
    EXPECT_EQ(host_->started, 2);
    EXPECT_EQ(AppSettingManager::appLaunchCount(), 2);
    EXPECT_EQ(host_->onboarding, nullptr);
}

TEST_F(GateTest, ALaunchCountAtItsLargestStaysThere) {
    // A settings file may hold any count; counting on from the largest must not overflow.
    signUp("pat@example.com");
    AppSettingManager::setAppLaunchCount(std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(SignInManager().signIn());
    EXPECT_EQ(AppSettingManager::appLaunchCount(), std::numeric_limits<std::int64_t>::max());
    // The app still starts when the count cannot rise any further.
    EXPECT_EQ(host_->started, 1);
}

TEST_F(GateTest, AReinstallRestoresTheAccountSettingsFromTheRecord) {
    FirstTimeAppInstall::firstTimeAuthSettings();  // nobody signed in: nothing restored
    settle();
    EXPECT_FALSE(AppSettingManager::isAutoDetect());

    signUp("pat@example.com", "secret1", "Pat");
    // Both values differ from what sign-up wrote, "False" and "Pat", so finding them later proves
    // that they came from the cloud record and not from something left on the device.
    FIRDatabase::database().updateChildValues("user_records/" + uid(), {{"email_subscription", "Yes"}, {"name", "Patricia"}});
    settle();
    // The settings go with the reinstall; the service's session stays.
    NSUserDefaults::standardUserDefaults().removeObjectForKey("kUserAuthenticationKey");
    // Sign-up had switched this on; it is switched off so that the check below shows the restore
    // turning it on again.
    AppSettingManager::setIsAutoDetect(false);
    UserAuthSettings::resetInstance();
    // Drops the user in memory as a new start would, so the restore has to work from the stored
    // session.
    FIRAuth::resetAuth();
    FirstTimeAppInstall::firstTimeAuthSettings();
    settle();
    EXPECT_TRUE(AppSettingManager::isAutoDetect());
    EXPECT_TRUE(AppSettingManager::isEmailSubscription());
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "Patricia");
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("email"), "pat@example.com");
    EXPECT_TRUE(UserAuthSettings::instance().getValueForKey("userSignedIn"));
}

// Covers an absent table, partial and full ones, a value of the wrong type, a node that is no map,
// and a refused read. A missing or unusable entry falls back by itself: with only the flag given
// as "false", the flow is still "default".
TEST_F(AccountTest, TheOnboardingConfigurationAnswersOnceWithItsFlagAndFlow) {
    struct Case {
        std::optional<nlohmann::json> table;
        bool fail;
        bool ok;
        const char* flag;
        const char* flow;
    } cases[] = {
        {std::nullopt, false, true, "true", "default"},
        {nlohmann::json{{"show_ratings_review", "false"}}, false, true, "false", "default"},
        {nlohmann::json{{"show_ratings_review", "true"}, {"onboarding_flow", "short"}}, false, true, "true", "short"},
        {nlohmann::json{{"onboarding_flow", 7}}, false, true, "true", "default"},
        {nlohmann::json("not a map"), false, true, "true", "default"},
        {std::nullopt, true, false, "true", "default"},
    };
    EXPECT_EQ(FirebaseConstants::instance().showRatingsReview(), "true") << "before any read";
    for (const auto& c : cases) {
        // Each case starts from an empty database and fresh constants. Otherwise the "false"
        // stored by the second case could still be there when a later one expects "true".
        FIRDatabase::resetDatabase();
        FirebaseConstants::resetInstance();
        if (c.table) FIRDatabase::database().updateChildValues({{"/onboarding_config_table", *c.table}});
        if (c.fail) FIRDatabase::database().failReadsWith("Permission denied");
        int answers = 0;
        ZVFIRConfigCallbacks::instance().getConfigsWithCompletion([&](bool ok, std::shared_ptr<OnboardingFirebaseData> d) {
            // Counted because the completion must run exactly once, for a refused read as well.
            // Even then it gets a data object with the defaults, which the checks below read
            // without testing for null.
            ++answers;
            EXPECT_EQ(ok, c.ok);
            EXPECT_EQ(d->showRatingsReview_, c.flag);
            EXPECT_EQ(d->onboardingFlow_, c.flow);
        });
        // The completion refers to locals of this pass of the loop, so it has to run before the
        // pass ends.
        settle();
        EXPECT_EQ(answers, 1);
        // The flag must also reach the shared constants, where a refused read leaves the default
        // "true".
        EXPECT_EQ(FirebaseConstants::instance().showRatingsReview(), c.flag);
    }
}
}  // namespace
