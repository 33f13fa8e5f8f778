/*
 * Drives the sign-in and sign-up popups on their own, with a recording delegate where the welcome
 * screen would be. Each test opens a popup over the top screen's view, acts on it by touch or
 * keyboard, lets pending work settle, then checks the popup and the events the delegate heard.
 * Google sign-in makes a round trip: the chooser's tap reaches the delegate, which runs the sheet
 * and hands the result to the authentication service, and the service reports the outcome back to
 * the delegate. Sheet results must be scripted before the tap that opens the sheet, and mailing
 * list requests land on a loopback server.
 */
#include <gtest/gtest.h>

#include "account/screens/EmailSignInPopups.h"
#include "account/screens/ForgotPasswordView.h"
#include "account/screens/SignInChoosers.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/GIDSignIn.h"
#include "platform/net/MailingListKit.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/loaders/ZVLoaderView.h"
#include "tests/account/screens/AccountScreenFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {
// The welcome screen's part: runs the Google sheet when a chooser asks for it.
class WelcomeStandIn : public RecordingAuthDelegate {
public:
    std::weak_ptr<ZVFIRAuthentication> auth;
    // Records the tap before running the sheet, so "googleTapped" stands ahead of whatever outcome
    // the service then reports.
    void didSignInWithGoogleTapped() override {
        RecordingAuthDelegate::didSignInWithGoogleTapped();
        auto service = auth;
        GIDSignIn::sharedInstance().signInWithPresentingViewController(
            nullptr, [service](std::shared_ptr<GIDSignInResult> result, std::shared_ptr<NSError> error) {
                if (auto s = service.lock()) s->signInWithGoogle(result ? result->user : nullptr, error);
            });
    }
};

class SignInPopupsTest : public AccountScreenTest {
protected:
    void SetUp() override {
        AccountScreenTest::SetUp();
        useMailingList(mailingList_);
        welcome_ = std::make_shared<WelcomeStandIn>();
        welcome_->auth = auth_;
        auth_->setAuthDelegate_(welcome_);
    }
    // Opened over the top screen's view, as the welcome screen opens them.
    template <class Popup>
    std::shared_ptr<Popup> open() {
        // The popup takes the bounds of the view beneath it, so it covers that view from its
        // origin. Any popup type with a create taking a frame and the service will do.
        auto popup = Popup::create(top()->view()->bounds(), auth_);
        top()->view()->addSubview(popup);
        settleAll();
        return popup;
    }
    // Tests keep a shared pointer to the popup, so closing is seen by its leaving the window, not
    // by its destruction.
    static bool inWindow(const std::shared_ptr<UIView>& view) { return view->window() != nullptr; }
    // A reference to the recorder's own list, so a test can clear it between cases.
    std::vector<std::string>& heard() { return welcome_->events; }

    LoopbackServer mailingList_;
    std::shared_ptr<WelcomeStandIn> welcome_;
};

TEST_F(SignInPopupsTest, AChooserClosesOnlyAfterASuccessfulProviderSignIn) {
    auto chooser = open<SignInView>();
    screen::render("sign-in-chooser");
    // The tap starts the sheet, so its answer has to be in place first.
    GIDSignIn::sharedInstance().scriptError(kGIDSignInErrorCodeCanceled);
    screen::tap(chooser->signInGoogleBtn_.lock());
    settleAll();
    // Compares the whole list: one tap, one error with code 11, and nothing else.
    EXPECT_EQ(heard(), (std::vector<std::string>{"googleTapped", "signInError 11"}));
    EXPECT_FALSE(chooser->loaderView_->isLoading());
    EXPECT_TRUE(inWindow(chooser)) << "a cancelled sheet leaves the chooser open";

    GIDSignIn::sharedInstance().scriptUser(
        {R"({"sub":"g-100","email":"pat@gmail.com","name":"Pat G"})", "access-1", "pat@gmail.com", "Pat G"});
    screen::tap(chooser->signInGoogleBtn_.lock());
    settleAll();
    // The list still holds the cancelled attempt and the second tap, so only its last entry tells
    // how this attempt ended.
    EXPECT_EQ(heard().back(), "signIn");
    EXPECT_FALSE(inWindow(chooser));
}

TEST_F(SignInPopupsTest, ATouchOnTheDarkAreaClosesAChooserAndOneOnTheCardDoesNot) {
    auto chooser = open<SignUpView>();
    screen::render("sign-up-chooser");
    const CGRect card = chooser->popupView_.lock()->frame();
    // Five points in from the card's left edge and five up from its bottom edge, which is just
    // inside the card. The later touch at (5, 5) lies near the screen's corner, outside it.
    UITouchDriver::tapScreen(CGPointMake(card.origin.x + 5, card.origin.y + card.size.height - 5));
    settleAll();
    EXPECT_TRUE(inWindow(chooser));
    UITouchDriver::tapScreen(CGPointMake(5, 5));
    settleAll();
    EXPECT_FALSE(inWindow(chooser));
}

TEST_F(SignInPopupsTest, ChoosingEmailReplacesTheChooserByTheFormAtTheSameSize) {
    auto chooser = open<SignInView>();
    screen::tap(chooser->emailBtn_.lock());
    settleAll();
    EXPECT_FALSE(inWindow(chooser));
    auto form = screen::find<SignInWithEmailView>(window());
    ASSERT_NE(form, nullptr);
    // The chooser has left the window, but the test's pointer keeps its frame readable.
    EXPECT_EQ(form->frame(), chooser->frame());
}

TEST_F(SignInPopupsTest, TheSignInFormSubmitsOnReturnAndChecksTheAddressFirst) {
    existingAccount("pat@example.com", "secret1");
    auto form = open<SignInWithEmailView>();
    // There is no dot after the "@" part, which is enough for the form to refuse the address
    // itself, without asking the service.
    screen::type(form->emailTextField_.lock(), "pat@example");
    UITextInputDriver::pressReturn(form->emailTextField_.lock());
    screen::type(form->passwordTextField_.lock(), "secret1");
    UITextInputDriver::pressReturn(form->passwordTextField_.lock());
    settleAll();
    EXPECT_FALSE(form->emailErrLbl_.lock()->isHidden());
    EXPECT_FALSE(form->loaderView_->isLoading());
    EXPECT_TRUE(heard().empty()) << "nothing sent";
    screen::render("bad-address");

    // Only the address is replaced. The sign-in that follows succeeds with the password typed
    // earlier, so the refused attempt must leave that field as it was.
    form->emailTextField_.lock()->setText("pat@example.com");
    ASSERT_TRUE(UITextInputDriver::beginEditing(form->passwordTextField_.lock()));
    UITextInputDriver::pressReturn(form->passwordTextField_.lock());
    settleAll();
    EXPECT_EQ(heard(), std::vector<std::string>{"signIn"});
    EXPECT_FALSE(form->loaderView_->isLoading());

    screen::tap(form->forgotPasswordBtn_.lock());
    EXPECT_NE(screen::find<ForgotPasswordView>(form->bgView_), nullptr) << "over the card";
}

TEST_F(SignInPopupsTest, TheCardMakesRoomForTheKeyboardOnce) {
    auto form = open<SignInWithEmailView>();
    auto card = form->popupView_.lock();
    const CGFloat resting = card->frame().origin.y;
    const CGFloat H = form->bounds().size.height;
    UIKeyboardDriver::showKeyboard(400);
    settleAll();
    // For a keyboard of 400 the card's bottom edge ends 310 above the bottom of the form, so the
    // keyboard covers its lowest 90 points. Were the second show followed, a height of 200 would
    // put that edge at H - 110.
    EXPECT_EQ(card->frame().origin.y + card->frame().size.height, H - (400 - 90));
    UIKeyboardDriver::showKeyboard(200);
    settleAll();
    EXPECT_EQ(card->frame().origin.y + card->frame().size.height, H - (400 - 90)) << "a second show changes nothing";
    UIKeyboardDriver::hideKeyboard();
    settleAll();
    EXPECT_EQ(card->frame().origin.y, resting);
}

TEST_F(SignInPopupsTest, TheSignUpFormEnablesItsButtonFromTheTextsAfterEachKeystroke) {
    auto form = open<SignUpWithEmailView>();
    auto button = form->signUpBtn_.lock();
    EXPECT_FALSE(button->isEnabled());
    screen::type(form->nameTextField_.lock(), "Pat");
    screen::type(form->emailTextField_.lock(), "pat@example.com");
    // A single character is enough for the button; it does not judge the password's length.
    screen::type(form->passwordTextField_.lock(), "s");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FLOAT_EQ(button->alpha(), 1.0f);
    ASSERT_TRUE(UITextInputDriver::deleteBackward(form->passwordTextField_.lock()));
    EXPECT_FALSE(button->isEnabled()) << "the field just emptied";
    // A zero-length range at 3 inserts after "Pat". The false result means the field refused the
    // change, and the alert gives the reason.
    EXPECT_FALSE(UITextInputDriver::replaceRange(form->nameTextField_.lock(), NSRange{3, 0}, "!"));
    ASSERT_NE(screen::shownAlert(), nullptr);
    EXPECT_EQ(screen::shownAlert()->message(), "Only Alphabets are allowed in the text");
    ASSERT_TRUE(UITouchDriver::tapAlertAction(screen::shownAlert(), "Ok"));
    settleAll();
    screen::render("filled");
}

TEST_F(SignInPopupsTest, ASignUpClosesTheFormAndOnlyAnAccountThatExistsJoinsTheList) {
    existingAccount("pat@example.com", "secret1");
    struct Case {
        const char* email;
        const char* heard;
        // The total received so far, not the number for this case. The refused address must
        // therefore come first: after a successful one the count would already be 1.
        std::size_t subscriptions;
    } cases[] = {{"pat@example.com", "signUpError 4", 0}, {"sam@example.com", "signUp", 1}};
    for (const auto& c : cases) {
        heard().clear();
        auto form = open<SignUpWithEmailView>();
        screen::type(form->nameTextField_.lock(), "Sam");
        screen::type(form->emailTextField_.lock(), c.email);
        screen::type(form->passwordTextField_.lock(), "secret1");
        screen::tap(form->signUpBtn_.lock());
        // Lets the kit finish its pending requests before the server's are counted.
        MailingListKit::sharedKit().waitUntilIdle();
        settleAll();
        ASSERT_FALSE(heard().empty());
        EXPECT_EQ(heard().front(), c.heard);
        EXPECT_FALSE(inWindow(form)) << "the form closes whatever the outcome";
        EXPECT_EQ(mailingList_.requests().size(), c.subscriptions) << c.email;
    }
    EXPECT_EQ(nlohmann::json::parse(mailingList_.requests().back().body)["email"]["email"], "sam@example.com");

    // The terms box unticked: the alert, and nothing sent.
    auto form = open<SignUpWithEmailView>();
    // The box starts ticked, since the cases above signed up without touching it, so one tap
    // clears it.
    screen::tap(form->tosBtn_.lock());
    form->nameTextField_.lock()->setText("Kim");
    form->emailTextField_.lock()->setText("kim@example.com");
    form->passwordTextField_.lock()->setText("secret1");
    // Calls the handler directly, so whether setText enables the button, as keystrokes do, has no
    // bearing on the terms check.
    form->signupBtnTapped();
    settleAll();
    ASSERT_NE(screen::shownAlert(), nullptr);
    EXPECT_EQ(screen::shownAlert()->message(), "Agree to the terms and conditions");
    EXPECT_FALSE(form->loaderView_->isLoading());
    EXPECT_TRUE(inWindow(form));
    ASSERT_TRUE(UITouchDriver::tapAlertAction(screen::shownAlert(), "Ok"));
    settleAll();
}
}  // namespace
