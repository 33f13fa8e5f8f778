/*
 * Runs the whole welcome flow on the real welcome screen, presented over a plain root controller:
 * paging, choosing a category, signing up or in, the permission prompts and the start of the app.
 * Helpers walk the same path a person would, from a welcome button to a chooser to an e-mail form,
 * and tests then look up whichever popup is on screen. A successful sign-in leads to the location
 * prompt, then the notification prompt, then the start callback, and prompts already decided are
 * skipped. Location status, the authentication backend, analytics events and scripted provider
 * sheets are reached through shared objects, so their state must be set before the step that reads
 * it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/screens/EmailSignInPopups.h"
#include "account/screens/ForgotPasswordView.h"
#include "account/screens/SignInChoosers.h"
#include "account/screens/SignInViewController.h"
#include "account/services/SignInMessages.h"
#include "platform/cloud/ASAuthorization.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/cloud/GIDSignIn.h"
#include "platform/cloud/LocalAuthBackend.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/graphics/UIFont.h"
#include "platform/location/LocationService.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/notifications/NotificationAlertView.h"
#include "shell/onboarding/OnboardingAlertView.h"
#include "shell/onboarding/WelcomePopupView.h"
#include "tests/account/screens/AccountScreenFixture.h"
#include "tracking/prompts/LocationAlertView.h"

namespace {

// The welcome screen presented over a root controller that counts its starts.
class WelcomeScreenTest : public AccountScreenTest {
protected:
    // The location permission is left undecided before the screen appears, so a successful sign-in
    // here meets the location prompt unless a test decides otherwise.
    void SetUp() override {
        AccountScreenTest::SetUp();
        useMailingList(mailingList_);
        LocationService::shared().setAuthorizationStatus(kCLAuthorizationStatusNotDetermined);
        root_ = std::make_shared<UIViewController>();
        setRoot(root_);
        presentWelcome();
    }
    // A fresh welcome screen over the root controller, in place of the one shown.
    void presentWelcome() {
        // A controller presents one screen at a time, so the old one has to be gone before the new
        // one is presented.
        if (root_->presentedViewController()) root_->dismissViewControllerAnimated(false, nullptr);
        settleAll();
        welcome_ = std::make_shared<SignInViewController>();
        welcome_->setAuth_(auth_);
        welcome_->setAuthorize_(std::make_shared<Authorization>());
        // The callback stands for starting the app. It captures the fixture, and the count tells
        // both whether and how often the flow finished.
        welcome_->setRootViewCtrl_(root_, [this] { ++starts_; });
        root_->presentViewController(welcome_, false, nullptr);
        settleAll();
    }
    // The location service is shared by the whole process, so a status left behind would change
    // which prompts later tests see.
    void TearDown() override {
        LocationService::shared().reset();
        AccountScreenTest::TearDown();
    }

    void tapContinue() { screen::tap(welcome_->continueButton_.lock()); }
    // Moves by offset instead of by button: page 6 on a scroll view 400 wide is offset 2400. The
    // move is animated, so it has to settle before the page is read.
    void goToPage(long page) {
        auto scroll = welcome_->scrollView_.lock();
        scroll->setContentOffset(CGPointMake(page * scroll->frame().size.width, 0), true);
        settleAll();
    }
    // Reads the button's own hidden flag only. The button must still exist, as an expired pointer
    // is not checked for.
    bool shown(const std::weak_ptr<UIButton>& view) const { return !view.lock()->isHidden(); }
    bool signInLineShown() const { return !welcome_->signInLabelView_.lock()->isHidden(); }
    static std::vector<std::string> events() { return FIRAnalytics::loggedEventNames(); }
    // Finds the first view of the type on screen, or null when there is none, so the same call
    // serves to check that a popup is absent.
    template <class T>
    static std::shared_ptr<T> popup() {
        auto found = screen::onScreen<T>();
        return found.empty() ? nullptr : found.front();
    }
    // The e-mail sign-up form, reached as a person does: Sign Up on the last page, then e-mail.
    std::shared_ptr<SignUpWithEmailView> openSignUpForm() {
        // The Sign Up button shows on the last page, so the helper goes there first.
        goToPage(SignInViewController::kLastPage);
        screen::tap(welcome_->signUpBtn_.lock());
        EXPECT_NE(welcome_->signUpView_, nullptr);
        screen::tap(welcome_->signUpView_->emailBtn_.lock());
        return popup<SignUpWithEmailView>();
    }
    // Needs no paging: it taps the sign-in button on whatever page is showing. Checks here are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<SignInWithEmailView> openSignInForm() {
        screen::tap(welcome_->signInBtn_.lock());
        EXPECT_NE(welcome_->signInView_, nullptr) << "the chooser opens half a second after the tap";
        screen::tap(welcome_->signInView_->emailBtn_.lock());
        return popup<SignInWithEmailView>();
    }
    void signUp(const std::string& email) {
        auto form = openSignUpForm();
        // A failed ASSERT leaves only this helper, and the test that called it goes on. The same
        // holds in signIn and answerWarning.
        ASSERT_NE(form, nullptr);
        screen::type(form->nameTextField_.lock(), "Pat");
        screen::type(form->emailTextField_.lock(), email);
        screen::type(form->passwordTextField_.lock(), "secret1");
        screen::tap(form->signUpBtn_.lock());
        settleAll();
    }
    void signIn(const std::string& email, const std::string& password) {
        auto form = openSignInForm();
        ASSERT_NE(form, nullptr);
        screen::type(form->emailTextField_.lock(), email);
        screen::type(form->passwordTextField_.lock(), password);
        screen::tap(form->signInWithEmailBtn_.lock());
        settleAll();
    }
    // Checks the alert and also closes it, so the next step does not meet a screen with a warning
    // still on it.
    void answerWarning(const std::string& expected) {
        auto alert = screen::shownAlert();
        ASSERT_NE(alert, nullptr) << "a warning for: " << expected;
        EXPECT_EQ(alert->title(), "Warning");
        EXPECT_EQ(alert->message(), expected);
        ASSERT_TRUE(UITouchDriver::tapAlertAction(alert, "OK"));
        settleAll();
    }
    // True once the root controller presents nothing, that is, when the welcome screen has been
    // taken down.
    bool dismissed() const { return root_->presentedViewController() == nullptr; }

    LoopbackServer mailingList_;
    std::shared_ptr<UIViewController> root_;
    std::shared_ptr<SignInViewController> welcome_;
    int starts_ = 0;
};

TEST_F(WelcomeScreenTest, ContinueAsksForACategoryOnceThenPagesToTheAccountPage) {
    screen::render("page-0");
    // With no category chosen, the first tap raises the reminder and stays on page 0. The next tap
    // goes on without a choice.
    tapContinue();
    auto reminder = popup<OnboardingAlertView>();
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->messageLabel_.lock()->text(), "Please tap an option and continue.");
    EXPECT_EQ(welcome_->currentPage(), 0);
    screen::render("category-reminder");
    screen::tap(reminder->okButton_.lock());
    EXPECT_EQ(reminder->window(), nullptr) << "OK closes the reminder";

    // What the screen must show after one tap on Continue: the page reached and which controls are
    // visible there.
    struct Step {
        long page;
        bool back, continueShown, signUp, signInLine;
    };
    // Six taps lead from page 0 to page 6. The sign-in line shows on pages 1 and 6 but not on 2 to
    // 5, and on page 6 Sign Up takes the place of Continue.
    for (const Step& s : {Step{1, true, true, false, true}, Step{2, true, true, false, false},
                          Step{3, true, true, false, false}, Step{4, true, true, false, false},
                          Step{5, true, true, false, false}, Step{6, true, false, true, true}}) {
        SCOPED_TRACE(s.page);
        tapContinue();
        EXPECT_EQ(welcome_->currentPage(), s.page);
        EXPECT_EQ(shown(welcome_->backBtn_), s.back);
        EXPECT_EQ(shown(welcome_->continueButton_), s.continueShown);
        EXPECT_EQ(shown(welcome_->signUpBtn_), s.signUp);
        EXPECT_EQ(signInLineShown(), s.signInLine);
        screen::render("page-" + std::to_string(s.page));
    }
    EXPECT_TRUE(welcome_->startAppBtn_.lock()->isHidden()) << "nobody signed in: no way round the account";
    // The complete list after seven taps on Continue, so turning the later pages logs nothing
    // more.
    EXPECT_EQ(events(), (std::vector<std::string>{"welcome", "welcome_none_alert", "wel_none"}));
    EXPECT_EQ(popup<OnboardingAlertView>(), nullptr) << "the reminder shows once";

    screen::tap(welcome_->backBtn_.lock());
    EXPECT_EQ(welcome_->currentPage(), 5);
    // On the way forward page 5 had Sign Up hidden. Coming back from page 6 it stays visible, so
    // the buttons depend on the way a page was reached and not on its number alone.
    EXPECT_TRUE(shown(welcome_->signUpBtn_)) << "page 5 keeps the buttons as they were";
}

TEST_F(WelcomeScreenTest, AChosenCategoryIsHighlightedInItsColumnAndLoggedOnContinue) {
    struct Case {
        long tag;
        // A pointer to member lets the table name a label without holding one; it is resolved
        // against the current welcome screen inside the loop.
        std::weak_ptr<UILabel> SignInViewController::*label;
        bool rightColumn;
        const char* event;
    };
    const CGFloat width = welcome_->scrollView_.lock()->frame().size.width;
    auto question = welcome_->questionLabel_.lock();
    const CGFloat top = question->frame().origin.y + question->frame().size.height + 20;
    // The cases alternate between the left and right columns, so each tap must move the highlight
    // across as well as up or down. Medical comes last and is the choice that Continue logs.
    for (const Case& c : {Case{0, &SignInViewController::rsdLabel_, false, "welcome_rideshare"},
                          Case{4, &SignInViewController::orgLabel_, true, "welcome_organization"},
                          Case{2, &SignInViewController::gigWorkerLabel_, false, "welcome_gig_worker"},
                          Case{5, &SignInViewController::charityLabel_, true, "welcome_charity"},
                          Case{1, &SignInViewController::smbLabel_, false, "welcome_small_business"},
                          Case{3, &SignInViewController::medLabel_, true, "welcome_medical"}}) {
        SCOPED_TRACE(c.event);
        // The screen is dereferenced first because shared_ptr has no operator for a pointer to
        // member.
        auto label = ((*welcome_).*c.label).lock();
        screen::tap(label);
        EXPECT_EQ(welcome_->categoryName(), c.event);
        auto selection = welcome_->selectionView_.lock();
        EXPECT_FALSE(selection->isHidden());
        // The highlight is 160 wide and keeps 15 points from the edge on either side. On a width
        // of 375 the right one runs from 200 to 360.
        EXPECT_EQ(selection->frame(),
                  CGRectMake(c.rightColumn ? width - 175 : 15, top + label->frame().origin.y, 160, 30));
        // Exactly one label is heavy after each tap, so the one chosen before must go back to the
        // plain font.
        for (auto other : {welcome_->rsdLabel_, welcome_->smbLabel_, welcome_->gigWorkerLabel_, welcome_->medLabel_,
                           welcome_->orgLabel_, welcome_->charityLabel_})
            EXPECT_EQ(other.lock()->font()->fontName(), other.lock() == label ? "Avenir-Heavy" : "Avenir-Book");
    }
    screen::render("medical");
    tapContinue();
    EXPECT_EQ(popup<OnboardingAlertView>(), nullptr);
    EXPECT_EQ(welcome_->currentPage(), 1);
    // Six categories were tapped but one was logged: choosing logs nothing, and Continue logs the
    // choice that stands at that moment.
    EXPECT_EQ(events(), (std::vector<std::string>{"welcome", "welcome_medical"}));
}

TEST_F(WelcomeScreenTest, ASwipePastTheMiddleOfAPageCountsAsTheNextPage) {
    auto scroll = welcome_->scrollView_.lock();
    const CGFloat width = scroll->frame().size.width;
    struct Case {
        CGFloat offset;
        long page;
    };
    // The page is the offset rounded to the nearest whole page, with the middle going to the next.
    // On a width of 400, offset 199 is page 0, 200 is page 1 and 1840 is page 5.
    for (const Case& c : {Case{width * 0.5 - 1, 0}, Case{width * 0.5, 1}, Case{width * 4.6, 5}, Case{width * 6, 6}}) {
        SCOPED_TRACE(c.offset);
        // Not animated and not settled afterwards, so the page and the back button must follow the
        // offset at once.
        scroll->setContentOffset(CGPointMake(c.offset, 0));
        EXPECT_EQ(welcome_->currentPage(), c.page);
        EXPECT_EQ(shown(welcome_->backBtn_), c.page != 0);
    }
}

TEST_F(WelcomeScreenTest, SignUpAsksForBothPermissionsStartsTheAppAndLeavesTheWelcomePopup) {
    signUp("pat@example.com");
    EXPECT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_FALSE(welcome_->loaderView_->isLoading());
    EXPECT_EQ(popup<SignUpWithEmailView>(), nullptr);
    ASSERT_EQ(mailingList_.requests().size(), 1u) << "the new account joins the list once";
    EXPECT_EQ(nlohmann::json::parse(mailingList_.requests().back().body)["email"]["email"], "pat@example.com");

    // The prompts come one after the other. Answering the location prompt brings up the one for
    // notifications, and the app must not start until that is answered too.
    auto location = popup<LocationAlertView>();
    ASSERT_NE(location, nullptr);
    screen::render("location");
    screen::tap(location->locationEnableBtn());
    settleAll();
    EXPECT_EQ(location->window(), nullptr);
    auto notifications = popup<NotificationAlertView>();
    ASSERT_NE(notifications, nullptr);
    EXPECT_EQ(starts_, 0);
    screen::render("notifications");
    screen::tap(notifications->notification_btn_.lock());
    settleAll();

    EXPECT_EQ(starts_, 1);
    EXPECT_TRUE(dismissed());
    auto welcomePopup = popup<WelcomePopupView>();
    ASSERT_NE(welcomePopup, nullptr);
    // The popup hangs on the root controller's view, so it outlives the welcome screen that has
    // just been dismissed.
    EXPECT_EQ(welcomePopup->superview(), root_->view());
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey(WelcomePopupView::kStatusKey), "No")
        << "shown once";
    screen::render("welcome-popup");
    screen::tap(welcomePopup->nextBtn_.lock());
    // Next scrolls by exactly one popup width, to the second page.
    EXPECT_EQ(welcomePopup->scrollView_.lock()->contentOffset().x, welcomePopup->frame().size.width);
    screen::render("welcome-popup-2");
    screen::tap(welcomePopup->getStartedBtn_.lock());
    EXPECT_EQ(welcomePopup->superview(), nullptr);
}

TEST_F(WelcomeScreenTest, AFailedSignUpWarnsAndNeitherSubscribesNorGoesOn) {
    // The address is taken before the form is used, which makes the sign-up fail in the service
    // and not in the form's own checks.
    existingAccount("pat@example.com", "secret1");
    signUp("pat@example.com");
    answerWarning(SignInMessages::signUpMessage(kSignInCodeEmailInUse));
    EXPECT_TRUE(mailingList_.requests().empty());
    EXPECT_FALSE(welcome_->loaderView_->isLoading());
    EXPECT_EQ(popup<LocationAlertView>(), nullptr);
    EXPECT_FALSE(dismissed());
}

TEST_F(WelcomeScreenTest, SignInWithBothPermissionsDecidedStartsTheAppAtOnceWithoutTheWelcomePopup) {
    existingAccount("pat@example.com", "secret1");
    LocationService::shared().setAuthorizationStatus(kCLAuthorizationStatusAuthorizedAlways);
    // Asking here settles the notification permission before the sign-in. The callback does
    // nothing because only the recorded decision matters.
    UNUserNotificationCenter::currentNotificationCenter().requestAuthorizationWithOptions(7, [](bool, auto) {});
    settleAll();

    signIn("pat@example.com", "secret1");
    // With nothing left to ask, one sign-in must carry straight through to a single start and the
    // dismissal.
    EXPECT_EQ(starts_, 1);
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(popup<NotificationAlertView>(), nullptr);
    EXPECT_EQ(popup<WelcomePopupView>(), nullptr) << "only a sign-up here earns the welcome";
    EXPECT_TRUE(UserAuthSettings::instance().getValueForKey("userSignedIn"));
}

TEST_F(WelcomeScreenTest, SomeoneAlreadySignedInMayStartFromTheLastPage) {
    existingAccount("pat@example.com", "secret1");
    FIRAuth::auth().signInWithEmail("pat@example.com", "secret1", [](auto, auto) {});
    settleAll();
    // The screen made in SetUp opened with nobody signed in, so a fresh one is presented after the
    // sign-in.
    presentWelcome();
    goToPage(SignInViewController::kLastPage);
    screen::render();
    screen::tap(welcome_->startAppBtn_.lock());
    // Starting from this button does not skip the permissions: location is still undecided, so its
    // prompt comes first.
    EXPECT_NE(popup<LocationAlertView>(), nullptr);
}

TEST_F(WelcomeScreenTest, SignInFailuresWarnAndStopEveryLoader) {
    existingAccount("pat@example.com", "secret1");
    existingAccount("dora@example.com", "secret1");
    // The cast is unchecked and relies on these tests running on the local backend, which is what
    // offers setDisabled.
    static_cast<LocalAuthBackend&>(FIRAuth::auth().backend()).setDisabled("dora@example.com", true);
    struct Case {
        const char* email;
        const char* password;
        std::string message;
    };
    // One account fails on a wrong password. The other has the right password but is disabled, so
    // its message must come from the account's state.
    for (const Case& c : {Case{"pat@example.com", "wrong-1", SignInMessages::signInMessage(kSignInCodeWrongPassword)},
                          Case{"dora@example.com", "secret1", "Account is disabled"}}) {
        SCOPED_TRACE(c.email);
        signIn(c.email, c.password);
        answerWarning(c.message);
        EXPECT_FALSE(welcome_->loaderView_->isLoading());
        // The e-mail form has replaced the chooser, but the welcome screen still holds it, so its
        // loader is checked as well.
        EXPECT_FALSE(welcome_->signInView_->loaderView_->isLoading());
        auto form = popup<SignInWithEmailView>();
        ASSERT_NE(form, nullptr) << "the form stays for another try";
        EXPECT_FALSE(form->loaderView_->isLoading());
        // Closes the form so the next round starts from the welcome screen and its lookup cannot
        // find this one.
        form->cancelButtonTapped();
        settleAll();
    }
    EXPECT_EQ(popup<LocationAlertView>(), nullptr);

    auto form = openSignInForm();
    screen::tap(form->forgotPasswordBtn_.lock());
    auto forgot = popup<ForgotPasswordView>();
    ASSERT_NE(forgot, nullptr);
    // No account has this address, so the reset fails in the service and the warning comes up
    // through the welcome screen's alert.
    screen::type(forgot->emailTextField_.lock(), "nobody@example.com");
    screen::tap(forgot->resetBtn_.lock());
    settleAll();
    answerWarning("There is no user with this Email");
}

TEST_F(WelcomeScreenTest, ProviderSignInThroughTheChoosers) {
    goToPage(SignInViewController::kLastPage);
    screen::tap(welcome_->signUpBtn_.lock());
    // This copy keeps the chooser alive after it closes, so its window can still be checked at the
    // end.
    auto chooser = welcome_->signUpView_;
    screen::render("sign-up-chooser");

    // All three attempts use the same chooser, and each sheet's answer is set before the tap that
    // opens it. Both failures must leave the chooser open and idle for the next try.
    ASAuthorizationController::scriptError(1001);
    screen::tap(chooser->signInAppleBtn_.lock());
    settleAll();
    EXPECT_FALSE(chooser->loaderView_->isLoading()) << "a failed Apple sheet stops the chooser that asked";
    EXPECT_NE(chooser->window(), nullptr);

    GIDSignIn::sharedInstance().scriptError(kGIDSignInErrorCodeCanceled);
    screen::tap(chooser->signInGoogleBtn_.lock());
    settleAll();
    // The warning has to be closed before the chooser is tapped again.
    answerWarning(SignInMessages::signInMessage(kSignInCodeCancelled));
    EXPECT_FALSE(chooser->loaderView_->isLoading());
    EXPECT_NE(chooser->window(), nullptr);

    GIDSignIn::sharedInstance().scriptUser(
        {R"({"sub":"g-100","email":"pat@gmail.com","name":"Pat G"})", "access-1", "pat@gmail.com", "Pat G"});
    screen::tap(chooser->signInGoogleBtn_.lock());
    settleAll();
    EXPECT_EQ(chooser->window(), nullptr);
    // A Google sign-in goes on to the same location prompt as an e-mail sign-up.
    EXPECT_NE(popup<LocationAlertView>(), nullptr);
    // Counts both Google sheets, the cancelled one included; the Apple attempt is not among them.
    EXPECT_EQ(GIDSignIn::sharedInstance().signInCount(), 2);
}

}  // namespace
