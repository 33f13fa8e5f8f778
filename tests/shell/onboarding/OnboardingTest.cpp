#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/services/ZVFIRConfigCallbacks.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/cloud/FIRDatabaseBackend.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIProgressView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/onboarding/OnboardingController.h"
#include "shell/onboarding/OnboardingPages.h"
#include "shell/onboarding/OnboardingViewController.h"
#include "shell/onboarding/WelcomeViewController.h"
#include "shell/popups/ZVAlertView.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

class OnboardingTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The constants and the review counter are shared by the whole process, so values left by
        // an earlier case are cleared before onboarding is created.
        FirebaseConstants::resetInstance();
        SKStoreReviewController::resetRequestCount();
        onboarding_ = std::make_shared<OnboardingViewController>();
        onboarding_->startApp_ = [this] { ++started_; };
        // Gives onboarding a plain view controller in place of the login screen and keeps the
        // delegate it was handed, so a test can report a successful login itself. It is installed
        // before the presentation, as is the start counter.
        onboarding_->loginScreenMaker_ = [this](auto delegate, auto, auto) {
            loginDelegate_ = delegate;
            login_ = std::make_shared<UIViewController>();
            login_->setTitle("Login");
            return login_;
        };
        onboarding_->setModalPresentationStyle(UIModalPresentationFullScreen);
        nav()->presentViewController(onboarding_, true, nullptr);
        // Lets the presentation and the configuration read complete; until then controllers_ is
        // empty and welcome() would throw.
        screen::settle();
    }
    // Lets go of the screens before the base class takes its environment down. The closures stored
    // in onboarding_ also point back to this fixture.
    void TearDown() override {
        onboarding_.reset();
        login_.reset();
        ScreenTest::TearDown();
    }
    void tapContinue() {
        UITouchDriver::tapView(onboarding_->nextButton_);
        screen::settle();
    }
    void tapBack() {
        UITouchDriver::tapView(onboarding_->backButton_);
        screen::settle();
    }
    // Requires loaded pages, and gives null if the first page is of another type.
    std::shared_ptr<WelcomeViewController> welcome() const {
        return std::dynamic_pointer_cast<WelcomeViewController>(onboarding_->controllers_.at(0));
    }
    void choose(long item) {
        UITouchDriver::tapView(welcome()->collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }
    // Returns copies in the order they were logged, counted over the whole test so far and not
    // since the previous call.
    static std::vector<FIRAnalytics::Event> events(const std::string& name) {
        std::vector<FIRAnalytics::Event> found;
        for (const auto& e : FIRAnalytics::loggedEvents())
            if (e.name == name) found.push_back(e);
        return found;
    }

    std::shared_ptr<OnboardingViewController> onboarding_;
    std::shared_ptr<UIViewController> login_;
    // Weak, so the fixture does not keep onboarding alive through its own delegate; the check that
    // a closed onboarding is freed depends on this.
    std::weak_ptr<LoginViewControllerDelegate> loginDelegate_;
    int started_ = 0;
};

// The full path: a reminder on the first page, three further pages, one step back, then the review
// request and login. The page index, progress bar and back button must agree at each stop.
TEST_F(OnboardingTest, ContinueAndBackWalkThePagesToTheLoginScreen) {
    ASSERT_EQ(onboarding_->controllers_.size(), 4u);
    EXPECT_EQ(onboarding_->viewControllers().front(), welcome());
    EXPECT_TRUE(onboarding_->backButton_->isHidden());
    screen::render("0-welcome");

    // Without a choice the first Continue reminds once; the second goes on.
    tapContinue();
    EXPECT_EQ(onboarding_->currentPage_, 0);
    EXPECT_EQ(screen::onScreen<ZVAlertView>().size(), 1u);
    screen::render("reminder");
    UITouchDriver::tapView(screen::button(screen::onScreen<ZVAlertView>()[0], "Ok"));
    screen::settle();
    tapBack();
    EXPECT_EQ(onboarding_->currentPage_, 0) << "back on the first page does nothing";

    // Entry i belongs to page i + 1; the welcome page has no entry here.
    const char* pageEvents[] = {"Onboarding_Review_Page_View", "Onboarding_Trip_Deduction_Page_View",
                                "Onboarding_Automatic_Mileage_Page_View"};
    for (long page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        tapContinue();
        EXPECT_EQ(onboarding_->currentPage_, page);
        EXPECT_EQ(onboarding_->viewControllers().front(), onboarding_->controllers_[static_cast<std::size_t>(page)]);
        // Each page adds a quarter, so page 3 stands at 0.75.
        EXPECT_FLOAT_EQ(onboarding_->progressView_->progress(), 0.25f * page);
        EXPECT_FALSE(onboarding_->backButton_->isHidden());
        EXPECT_EQ(events(pageEvents[page - 1]).size(), 1u);
        // The picture ends 75 points above the bottom; the view's own colour is the band under it.
        const CGRect screenArea = UIScreen::mainScreen().bounds();
        EXPECT_EQ(onboarding_->bgImageView_->frame(),
                  CGRectMake(0, 0, screenArea.size.width, screenArea.size.height - 75));
        auto picture = ViewRenderer::renderScreenToImage();
        ASSERT_NE(picture, nullptr);
        // The picture is measured in pixels and the layout in points, so the sampled position has
        // to be scaled.
        const double scale = picture->pixelWidth() / screenArea.size.width;
        // 20 points above the bottom falls well inside the 75-point band.
        const auto band = picture->pixelAt(10, static_cast<int>((screenArea.size.height - 20) * scale));
        EXPECT_EQ(std::vector<int>({band.r, band.g, band.b}), std::vector<int>({220, 244, 247}));
        screen::render(std::to_string(page));
    }
    // One step back from page 3 and one forward again, so that the next Continue is once more the
    // last one.
    tapBack();
    EXPECT_EQ(onboarding_->currentPage_, 2);
    EXPECT_FLOAT_EQ(onboarding_->progressView_->progress(), 0.5f);
    tapContinue();

    // The last Continue asks for a review (no remote value: "true") and opens the login screen.
    tapContinue();
    EXPECT_EQ(SKStoreReviewController::requestCount(), 1);
    EXPECT_EQ(events("Onboarding_AppStore_Review").size(), 1u);
    EXPECT_EQ(onboarding_->presentedViewController(), login_);
    // Confirms that the login screen would report to onboarding before the test makes that call on
    // its behalf.
    ASSERT_EQ(loginDelegate_.lock(), onboarding_);

    // The login succeeded: onboarding closes and the main interface starts.
    onboarding_->didDismissViewController();
    screen::settle();
    EXPECT_EQ(nav()->presentedViewController(), nullptr);
    EXPECT_EQ(started_, 1);
}

TEST_F(OnboardingTest, LeavingTheApplicationIsLoggedWithThePageUntilOnboardingCloses) {
    tapContinue();  // the reminder
    screen::settle();
    // The reminder must be closed before the pages can be walked. The next two Continues then lead
    // to page 2.
    for (const auto& alert : screen::onScreen<ZVAlertView>()) UITouchDriver::tapView(screen::button(alert, "Ok"));
    screen::settle();
    tapContinue();
    tapContinue();
    ASSERT_EQ(onboarding_->currentPage_, 2);
    // The event name carries the page that was showing, and exit_type tells going to the
    // background from being terminated.
    ApplicationDriver::enterBackground();
    auto funnel = events("Onboarding_Funnel_Page_2");
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_EQ(funnel[0].parameters.at("exit_type"), "minimize");
    ApplicationDriver::enterForeground();
    tapContinue();
    // Only delivers the termination to the app; the process runs on, so the same onboarding can
    // still be closed below.
    ApplicationDriver::terminate();
    EXPECT_EQ(events("Onboarding_Funnel_Page_3").at(0).parameters.at("exit_type"), "terminated");
    EXPECT_EQ(events("Terminate_AutoTrackView").size(), 1u);

    // Closed: neither onboarding nor its pages log any more.
    tapContinue();
    onboarding_->didDismissViewController();
    screen::settle();
    // Weak references are taken while onboarding still exists. The fixture's own strong reference
    // is then dropped, as it alone would keep the controller alive.
    std::weak_ptr<UIViewController> closed = onboarding_;
    std::weak_ptr<UIViewController> lastPage = onboarding_->controllers_.back();
    onboarding_.reset();
    // The total is compared after all three transitions, so an observer left behind by onboarding
    // or by a page would show up as an extra event.
    const auto before = FIRAnalytics::loggedEvents().size();
    ApplicationDriver::enterForeground();
    ApplicationDriver::enterBackground();
    ApplicationDriver::terminate();
    EXPECT_EQ(FIRAnalytics::loggedEvents().size(), before);
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(lastPage.expired());
}

TEST_F(OnboardingTest, TheWelcomePageLogsTheChosenPurposeEachTimeItIsLeft) {
    // Medical, then Charity: the first pill gets its colours back.
    choose(1);
    auto medical = welcome()->collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0));
    const auto chosenColour = medical->backgroundColor();
    choose(5);
    auto charity = welcome()->collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(5, 0));
    EXPECT_EQ(*charity->backgroundColor(), *chosenColour);
    EXPECT_NE(*medical->backgroundColor(), *chosenColour);
    // Goes back to Medical, so the events must report the latest choice and not the first or the
    // highest item.
    choose(1);
    screen::render("medical");

    tapContinue();
    EXPECT_TRUE(screen::onScreen<ZVAlertView>().empty()) << "a choice was made: no reminder";
    // Returning and leaving again without a new tap keeps the choice, which is why two equal
    // events are expected.
    tapBack();
    tapContinue();
    auto purposes = events("onboarding_purpose");
    ASSERT_EQ(purposes.size(), 2u);
    for (const auto& purpose : purposes) {
        EXPECT_EQ(purpose.parameters.at("category_name"), "welcome_medical");
        EXPECT_EQ(purpose.parameters.at("position"), "1");
    }
}

// Continue is tapped twice but only one purpose is logged: the first tap shows the reminder and
// does not leave the page.
TEST_F(OnboardingTest, LeavingTheWelcomePageWithoutAChoiceLogsNone) {
    tapContinue();
    for (const auto& alert : screen::onScreen<ZVAlertView>()) UITouchDriver::tapView(screen::button(alert, "Ok"));
    screen::settle();
    tapContinue();
    auto purposes = events("onboarding_purpose");
    ASSERT_EQ(purposes.size(), 1u);
    EXPECT_EQ(purposes[0].parameters.at("category_name"), "wel_none");
    EXPECT_EQ(purposes[0].parameters.at("position"), "0");
    EXPECT_EQ(events("welcome_none_alert").size(), 1u);
}

class OnboardingFlowTest : public DrivloTest {};

TEST_F(OnboardingFlowTest, ThePagesComeWithTheFlowTheConfigurationNames) {
    struct Case {
        const char* what;
        // No value means that nothing is written to the database for that case.
        std::optional<nlohmann::json> table;
        bool fail;
        const char* flow;
    } cases[] = {
        {"named in the table", nlohmann::json{{"onboarding_flow", "short"}}, false, "short"},
        {"no table", std::nullopt, false, "default"},
        {"the read failed", nlohmann::json{{"onboarding_flow", "short"}}, true, "default"},
    };
    for (const auto& c : cases) {
        // Clears the table and the read failure of the previous case, which would otherwise decide
        // this one.
        FIRDatabase::resetDatabase();
        if (c.table) FIRDatabase::database().updateChildValues({{"/onboarding_config_table", *c.table}});
        // The table still names "short" in this case, so getting "default" shows that the failure
        // was noticed and not that the table was absent.
        if (c.fail) FIRDatabase::database().failReadsWith("Permission denied");
        std::vector<std::string> answers;
        OnboardingPages pages;
        // The controller is a temporary that is gone after this statement, while the answer
        // arrives later. The request must therefore survive without it. The captured variables
        // outlive the wait because settling happens in the same iteration.
        OnboardingController().setupOnboarding([&](OnboardingPages given, std::string flowName) {
            pages = std::move(given);
            answers.push_back(flowName);
        });
        EXPECT_TRUE(answers.empty()) << c.what << ": the pages wait for the configuration";
        screen::settle();
        // Exactly one answer: a second call would make onboarding set up its pages twice.
        ASSERT_EQ(answers.size(), 1u) << c.what;
        EXPECT_EQ(answers[0], c.flow) << c.what;
        ASSERT_EQ(pages.size(), 4u) << c.what << ": every flow shows the same pages";
        EXPECT_NE(std::dynamic_pointer_cast<WelcomeViewController>(pages[0]), nullptr) << c.what;
    }
}

// A database that takes every request and never answers.
class SilentDatabase : public FIRDatabaseBackend {
public:
    // Holds on to the callback, so that it is neither called nor destroyed while the backend
    // lives. Only the timeout can then end the wait.
    void read(const std::string&, const std::string&, ReadCallback done) override { kept_.push_back(std::move(done)); }
    void update(const nlohmann::json&, const std::string&, WriteCallback) override {}
    std::optional<nlohmann::json> valueAtPath(const std::string&) const override { return std::nullopt; }
    WatchHandle watch(const std::string&, const std::string&, WatchCallback) override { return 0; }
    void unwatch(WatchHandle) override {}

private:
    std::vector<ReadCallback> kept_;
};

using SilentDatabaseTest = ScreenTest;

// The configuration is awaited for a while, then onboarding goes on with the
// default pages, as after a failed read, rather than staying blank.
TEST_F(SilentDatabaseTest, ADatabaseThatDoesNotAnswerGetsTheDefaultPagesAfterTheWait) {
    FirebaseConstants::resetInstance();
    // Must be in place before the presentation, which starts the read.
    FIRDatabase::useBackend(std::make_unique<SilentDatabase>());
    auto onboarding = std::make_shared<OnboardingViewController>();
    onboarding->setModalPresentationStyle(UIModalPresentationFullScreen);
    nav()->presentViewController(onboarding, true, nullptr);
    // Stops one second short of the limit; the second settle crosses it, so the pages must appear
    // within that last second.
    screen::settle(OnboardingController::kConfigurationWait - 1);
    EXPECT_TRUE(onboarding->controllers_.empty()) << "the configuration is still awaited";
    screen::settle(1);
    ASSERT_EQ(onboarding->controllers_.size(), 4u);
    EXPECT_EQ(onboarding->viewControllers().front(), onboarding->controllers_.front());
    EXPECT_EQ(FirebaseConstants::instance().showRatingsReview(), "true");
}

}  // namespace
