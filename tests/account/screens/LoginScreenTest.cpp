/*
 * Walks through the login screen with scripted taps and typing: signing up, signing in, the Google
 * and Apple buttons, the terms page and the password reset. The fixture presents the real
 * controller with the fixture's authentication object, a local server as mailing list and a
 * delegate that counts dismissals. A test fills the fields, submits, lets the cloud and the
 * animations settle, and then reads labels, alerts, logged events and the current user. An alert
 * has to be answered before the next step, because alertText reads the one on top.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "account/profile/UserProfileSettings.h"
#include "account/screens/ForgotPasswordView.h"
#include "account/screens/LoginViewController.h"
#include "account/screens/TermsOfUsePage.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/GIDSignIn.h"
#include "platform/mail/MailOutbox.h"
#include "platform/net/MailingListKit.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextInputDriver.h"
#include "shell/loaders/ZVLoaderView.h"
#include "store/AppSettingManager.h"
#include "tests/account/screens/AccountScreenFixture.h"
#include "tests/platform/mail/ParsedMail.h"
#include "tests/support/LoopbackServer.h"

namespace {
// Counts the calls and does not just note that one came, so a screen that reports its dismissal
// twice shows up as 2.
class Dismissal : public LoginViewControllerDelegate {
public:
    int told = 0;
    void didDismissViewController() override { ++told; }
};

class LoginScreenTest : public AccountScreenTest {
protected:
    void SetUp() override {
        AccountScreenTest::SetUp();
        // The list's address and key are set before the controller exists, and the shared kit is
        // reset there, so nothing the screen starts can use earlier settings.
        useMailingList(mailingList_);
        dismissal_ = std::make_shared<Dismissal>();
        login_ = std::make_shared<LoginViewController>();
        login_->setAuth_(auth_);
        // The screen gets the same authentication object as the fixture, so sign-ins made through
        // the form show in the state the tests inspect.
        login_->setAuthorize_(std::make_shared<Authorization>());
        login_->setLoginVcDelegate_(dismissal_);
        login_->setModalPresentationStyle(UIModalPresentationFullScreen);
        nav()->presentViewController(login_, true, nullptr);
        settleAll();
    }
    // The controller holds its views weakly; lock gives null once a view is gone. The views
    // therefore have to be loaded before these accessors are used.
    std::shared_ptr<UITextField> name() const { return login_->nameTextField_.lock(); }
    std::shared_ptr<UITextField> email() const { return login_->emailTextField_.lock(); }
    std::shared_ptr<UITextField> password() const { return login_->passwordTextField_.lock(); }
    std::shared_ptr<UIButton> mainButton() const { return login_->loginButton_.lock(); }
    bool loaderTurning() const { return login_->loaderView_->isLoading(); }
    void fill(const std::string& n, const std::string& e, const std::string& p) {
        // The name is typed in sign-up mode only, which is why the sign-in tests can pass an empty
        // one. Typing adds to what a field already holds; retype is the helper that replaces it.
        if (login_->isSignUp_) screen::type(name(), n);
        screen::type(email(), e);
        screen::type(password(), p);
        password()->resignFirstResponder();
    }
    void submit() {
        screen::tap(mainButton());
        MailingListKit::sharedKit().waitUntilIdle();
        // settleAll goes round twice, so a subscription that starts once the new account exists is
        // waited for as well.
        settleAll();
    }
    // Clears the field and types `text` as the user would.
    static void retype(const std::shared_ptr<UITextField>& field, const std::string& text) {
        field->setText("");
        screen::type(field, text);
        field->resignFirstResponder();
    }
    // Pat's account exists; the sign-in form's "Forgot password" row opens its popup.
    std::shared_ptr<ForgotPasswordView> openForgotPassword() {
        // The account is made by another authentication object and signed out again, so the screen
        // still stands as it was opened. The result is null when no popup appeared, and callers
        // assert on it.
        existingAccount("pat@example.com", "secret1");
        switchToSignIn();
        settleAll();
        screen::tap(login_->forgotPasswordButton_.lock());
        return screen::find<ForgotPasswordView>(login_->view());
    }
    void switchToSignIn() {
        // The small button toggles the mode, so this helper fits only a form that is still in
        // sign-up mode.
        screen::tap(login_->loginButtonSmall_.lock());
        ASSERT_FALSE(login_->isSignUp_);
    }
    std::size_t subscriptions() const { return mailingList_.requests().size(); }

    // Members are destroyed in reverse order, so the server declared here outlives this fixture's
    // reference to the controller.
    LoopbackServer mailingList_;
    std::shared_ptr<Dismissal> dismissal_;
    std::shared_ptr<LoginViewController> login_;
};

TEST_F(LoginScreenTest, ASignUpCreatesTheAccountJoinsTheListAndClosesTheScreen) {
    EXPECT_EQ(login_->titleLabel_.lock()->text(), "Sign Up");
    // The button stays disabled through the name and the e-mail, and the first password character
    // enables it although the password is still too short to submit.
    EXPECT_FALSE(mainButton()->isEnabled()) << "nothing typed yet";
    screen::render("empty");
    screen::type(name(), "Pat Lee");
    screen::type(email(), "pat@example.com");
    EXPECT_FALSE(mainButton()->isEnabled());
    screen::type(password(), "s");
    EXPECT_TRUE(mainButton()->isEnabled()) << "the first password character completes the form";
    EXPECT_FLOAT_EQ(mainButton()->alpha(), 1.0f);
    screen::type(password(), "ecret1");
    password()->resignFirstResponder();
    screen::render("filled");
    submit();

    auto user = FIRAuth::auth().currentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->email, "pat@example.com");
    EXPECT_EQ(record("name"), "Pat Lee");
    // A successful sign-up logs the sign-in event too, yet the delegate below must hear of one
    // dismissal, not two.
    EXPECT_EQ(FIRAnalytics::loggedEventNames(),
              (std::vector<std::string>{"Login_View", "Login_SignUp_Success", "Login_SignIn_Success"}));
    EXPECT_EQ(dismissal_->told, 1);
    EXPECT_EQ(nav()->presentedViewController(), nullptr) << "the screen dismissed itself";
    EXPECT_TRUE(AppSettingManager::isEmailSubscription());
    ASSERT_EQ(subscriptions(), 1u) << "the new account joins the list once it exists";
    EXPECT_EQ(nlohmann::json::parse(mailingList_.requests().back().body)["email"]["email"], "pat@example.com");
}

TEST_F(LoginScreenTest, AFailedSignUpShowsItsCodeAndSubscribesNobody) {
    existingAccount("pat@example.com", "secret1");
    // The address is taken and the password is a different one, so the service has to refuse this
    // as a sign-up and not treat it as a sign-in.
    fill("Pat", "pat@example.com", "another1");
    submit();
    EXPECT_EQ(alertText(),
              "Warning: The email you have entered already exists. Please log in or sign up using a different email id");
    screen::render("taken");
    answerAlert("Ok");
    EXPECT_FALSE(loaderTurning());
    EXPECT_EQ(subscriptions(), 0u) << "no account, no subscription";
    EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(dismissal_->told, 0);
}

TEST_F(LoginScreenTest, LocalChecksStopBeforeTheService) {
    // Terms unticked: the alert, nothing sent.
    fill("Pat", "pat@example.com", "secret1");
    // The terms box starts ticked, so one tap unticks it; the tap after the alert ticks it again
    // for the checks that follow.
    screen::tap(login_->tosCheckboxButton_.lock());
    submit();
    EXPECT_EQ(alertText(), "Alert: Agree to the terms and conditions");
    answerAlert("Ok");
    EXPECT_FALSE(loaderTurning());
    screen::tap(login_->tosCheckboxButton_.lock());

    // A domain without a dot: the e-mail line, no loader.
    email()->setText("pat@example");
    // The text is set directly, so the check has to read the field at the moment of the tap.
    submit();
    EXPECT_FALSE(login_->emailErrorLabel_.lock()->isHidden());
    EXPECT_FALSE(loaderTurning());
    screen::render("bad-email");

    // Five characters: the password line.
    email()->setText("pat@example.com");
    password()->setText("abcde");
    submit();
    // The address is valid now, so its error line must go while the password line appears: every
    // submit judges both fields afresh.
    EXPECT_TRUE(login_->emailErrorLabel_.lock()->isHidden());
    EXPECT_FALSE(login_->passwordErrorLabel_.lock()->isHidden());
    EXPECT_FALSE(loaderTurning());
    EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(subscriptions(), 0u);
}

TEST_F(LoginScreenTest, FieldRulesJudgeTheEditAndTheButtonFollowsTheTextAfterIt) {
    const std::string p64(64, 'a');
    // Each row is an insertion, as its range has length 0. A password of 63 characters may grow to
    // 64 but not to 65, and a space may stand inside, not at an edge. In a name the apostrophe is
    // refused, while the hyphen, the underscore, digits and spaces pass.
    struct Row {
        std::string field, before;
        NSRange range;
        std::string insert;
        bool accepted;
    } rows[] = {
        {"name", "Pat", {3, 0}, "'", false},
        {"name", "Pat", {3, 0}, "-Lee 2_x", true},
        {"password", std::string(63, 'a'), {63, 0}, "b", true},
        {"password", p64, {64, 0}, "b", false},
        {"password", "abc", {0, 0}, " ", false},
        {"password", "abc", {3, 0}, " ", false},
        {"password", "abc", {1, 0}, " ", true},
    };
    for (const auto& row : rows) {
        auto field = row.field == "name" ? name() : password();
        field->setText(row.before);
        // The starting text is set before editing begins, so the rule sees just the one edit of
        // the row.
        ASSERT_TRUE(UITextInputDriver::beginEditing(field));
        EXPECT_EQ(UITextInputDriver::replaceRange(field, row.range, row.insert), row.accepted)
            << row.field << " '" << row.before << "' + '" << row.insert << "'";
        // A refused name edit opens an alert, which has to be answered before the next row can use
        // the screen.
        if (row.field == "name" && !row.accepted) {
            EXPECT_EQ(alertText(), "Warning: Only Alphabets are allowed in the text");
            answerAlert("Ok");
        }
    }

    // The button reads the fields as they are after the keystroke, in both modes.
    name()->setText("Pat");
    email()->setText("pat@example.com");
    password()->setText("x");
    ASSERT_TRUE(UITextInputDriver::beginEditing(password()));
    // Deleting the single "x" leaves nothing. A button judged by the text before the keystroke
    // would still be enabled here.
    ASSERT_TRUE(UITextInputDriver::deleteBackward(password()));
    EXPECT_FALSE(mainButton()->isEnabled()) << "the field just emptied";
    EXPECT_FLOAT_EQ(mainButton()->alpha(), 0.4f);
    password()->resignFirstResponder();
    switchToSignIn();
    // The name is emptied before the last keystroke, so the button can be enabled only if sign-in
    // mode ignores it.
    name()->setText("");
    screen::type(password(), "k");
    EXPECT_TRUE(mainButton()->isEnabled()) << "sign-in needs no name";
}

TEST_F(LoginScreenTest, SignInFailuresShowTheSignInTextsOfTheirCodes) {
    existingAccount("pat@example.com", "secret1");
    switchToSignIn();
    screen::render("sign-in");
    // These are the texts of two sign-in codes: a wrong password for an existing account, and an
    // address without an account.
    struct Case {
        const char* email;
        const char* password;
        const char* text;
    } cases[] = {
        {"pat@example.com", "wrong-pass", "Warning: Incorrect password. Please type in the correct password"},
        {"sam@example.com", "secret1", "Warning: Email id does not exist. Please sign up"},
    };
    for (const auto& c : cases) {
        // The fields keep their text after a failure, so each case replaces it.
        retype(email(), c.email);
        retype(password(), c.password);
        submit();
        EXPECT_EQ(alertText(), c.text);
        answerAlert("Ok");
        EXPECT_FALSE(loaderTurning());
    }
    EXPECT_EQ(dismissal_->told, 0);

    // An empty password only stops the loader.
    password()->setText("");
    // The handler is called directly, so the check for an empty password is reached whatever state
    // the button is in.
    login_->loginLargeButtonTapped(mainButton());
    settleAll();
    EXPECT_EQ(openAlert(), nullptr);
    EXPECT_FALSE(loaderTurning());

    retype(email(), "pat@example.com");
    retype(password(), "secret1");
    submit();
    // The failures above left this at 0, so the 1 belongs to the successful sign-in.
    EXPECT_EQ(dismissal_->told, 1);
    EXPECT_EQ(FIRAnalytics::loggedEventNames().back(), "Login_SignIn_Success");
    EXPECT_TRUE(UserAuthSettings::instance().getValueForKey("userSignedIn"));
}

TEST_F(LoginScreenTest, SwitchingModesKeepsTheFieldsAndSwapsTheTexts) {
    screen::type(email(), "pat@example.com");
    switchToSignIn();
    settleAll();
    EXPECT_EQ(login_->subTitleLabel_.lock()->text(), "Sign In to your account");
    EXPECT_EQ(mainButton()->titleForState(UIControlStateNormal), "Sign In");
    EXPECT_EQ(login_->haveAccountLabel_.lock()->text(), "Don\u2019t have an account?");
    EXPECT_TRUE(login_->tosSubscriptionStack_.lock()->isHidden());
    // The name row is folded to height 0 in sign-in mode and the forgot-password row opens to 40;
    // switching back gives the name its 50 again.
    EXPECT_EQ(name()->frame().size.height, 0);
    EXPECT_EQ(login_->forgotPasswordButton_.lock()->frame().size.height, 40);
    // The typed address survives the switch, so the user need not enter it a second time.
    EXPECT_EQ(email()->text(), "pat@example.com");
    screen::tap(login_->loginButtonSmall_.lock());
    EXPECT_EQ(login_->titleLabel_.lock()->text(), "Sign Up");
    EXPECT_EQ(login_->haveAccountLabel_.lock()->text(), "Already have an account?");
    EXPECT_FALSE(login_->tosSubscriptionStack_.lock()->isHidden());
    EXPECT_EQ(name()->frame().size.height, 50);
    EXPECT_EQ(login_->heightConstraint, nullptr);
}

TEST_F(LoginScreenTest, GoogleAndAppleSignInEndAsTheProviderAnswers) {
    // A cancelled Google sheet is told; a cancelled Apple sheet only stops the loader.
    GIDSignIn::sharedInstance().scriptError(kGIDSignInErrorCodeCanceled);
    screen::tap(screen::button(login_->googleContainerView_.lock(), "Continue with Google"));
    settleAll();
    EXPECT_EQ(alertText(), "Warning: SignIn Cancelled");
    answerAlert("Ok");
    EXPECT_FALSE(loaderTurning());

    ASAuthorizationController::scriptError(ASAuthorizationErrorCanceled);
    screen::tap(screen::button(login_->appleContainerView_.lock(), "Continue with Apple"));
    settleAll();
    // Apple's cancel opens no alert, but the loader must stop all the same or the form would stay
    // blocked behind it.
    EXPECT_EQ(openAlert(), nullptr);
    EXPECT_FALSE(loaderTurning());
    // The screen keeps the raw nonce and the request carries its hash. Both have to come from the
    // same attempt, because the raw value is what the hash is later compared with.
    const std::string nonce = login_->currentNonce();
    EXPECT_EQ(nonce.size(), 32u);
    EXPECT_EQ(nonce.find('W'), std::string::npos);
    EXPECT_EQ(ASAuthorizationController::lastRequest()->nonce,
              AppleSignInNonce::stringBySha256HashingString(nonce));

    // A scripted user takes the place of the scripted error, so the same button now succeeds.
    GIDSignIn::sharedInstance().scriptUser(
        {R"({"sub":"g-100","email":"pat@gmail.com","name":"Pat G"})", "access-1", "pat@gmail.com", "Pat G"});
    screen::tap(screen::button(login_->googleContainerView_.lock(), "Continue with Google"));
    settleAll();
    ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(FIRAuth::auth().currentUser()->email, "pat@gmail.com");
    // The two cancelled attempts must not have told the delegate, so the count is exactly one.
    EXPECT_EQ(dismissal_->told, 1);
}

TEST_F(LoginScreenTest, WithoutAProviderGoogleAndAppleEachSayOnceThatTheyAreNotAvailable) {
    struct Case {
        const char* button;
        const char* text;
    } cases[] = {
        {"Continue with Google", "Not Available: Sign in with Google is not available on this system."},
        {"Continue with Apple", "Not Available: Sign in with Apple is not available on this system."},
    };
    // No script is set in this test, which stands for a system without either provider.
    for (const auto& c : cases) {
        auto container = std::string(c.button).find("Google") != std::string::npos ? login_->googleContainerView_
                                                                                   : login_->appleContainerView_;
        screen::tap(screen::button(container.lock(), c.button));
        settleAll();
        // The count matters: alertText reads just one alert and would not notice a second one
        // lying under it.
        EXPECT_EQ(screen::onScreen<ZVAlertView>().size(), 1u) << c.button << ": one alert";
        EXPECT_EQ(alertText(), c.text);
        if (std::string(c.button).find("Google") != std::string::npos) screen::render("google");
        answerAlert("Ok");
        EXPECT_EQ(openAlert(), nullptr);
        EXPECT_FALSE(loaderTurning());
        EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
    }
    EXPECT_EQ(GIDSignIn::sharedInstance().signInCount(), 0) << "no sheet that cannot come is asked for";
    EXPECT_EQ(dismissal_->told, 0);
}

TEST_F(LoginScreenTest, TheTermsLinkOpensThePageWithItsTextAndDoneClosesIt) {
    screen::tap(screen::button(login_->tosSubscriptionStack_.lock(), "Terms of Use"));
    settleAll();
    // The cast gives null for any other controller, so the assertion below checks both that a page
    // opened and that it is the right one.
    auto page = std::dynamic_pointer_cast<TermsOfUsePage>(login_->presentedViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->modalPresentationStyle(), UIModalPresentationOverFullScreen);
    EXPECT_EQ(page->addressLabel_->text(), "www.drivlo.app");
    EXPECT_EQ(page->textView_->text(), TermsOfUsePage::text());
    EXPECT_THAT(page->textView_->text(), ::testing::StartsWith("Terms of Use\n"));
    screen::render("terms");
    screen::tap(page->doneButton_);
    settleAll();
    // Done closes the page alone; the login screen stays presented beneath it.
    EXPECT_EQ(login_->presentedViewController(), nullptr);
    EXPECT_TRUE(login_->isSignUp_) << "the form is as it was";
}

TEST_F(LoginScreenTest, TheForgotPasswordRowAsksForAResetMail) {
    auto popup = openForgotPassword();
    ASSERT_NE(popup, nullptr);
    screen::type(popup->emailTextField_.lock(), "nobody");
    // The text "nobody" is no address, so the popup's own check refuses it and shows its label
    // instead of an alert.
    screen::tap(popup->resetBtn_.lock());
    EXPECT_FALSE(popup->emailErrLbl_.lock()->isHidden()) << "an invalid address sends nothing";
    EXPECT_EQ(openAlert(), nullptr);
    screen::render("forgot-invalid");

    // This address is well formed but has no account, so it passes the local check and the refusal
    // comes from the service.
    popup->emailTextField_.lock()->setText("sam@example.com");
    screen::tap(popup->resetBtn_.lock());
    EXPECT_EQ(alertText(), "Warning: There is no user with this Email");
    answerAlert("Ok");
    EXPECT_NE(popup->superview(), nullptr) << "the popup stays for another try";

    popup->emailTextField_.lock()->setText("pat@example.com");
    screen::tap(popup->resetBtn_.lock());
    EXPECT_EQ(alertText(), "Email Sent: We have sent you an email to reset the password. Please check your email.");
    screen::render("forgot-sent");
    answerAlert("Ok");
    EXPECT_FALSE(loaderTurning());
    // The card must be back at its remembered frame, whatever shift the editing caused.
    EXPECT_EQ(popup->popupView_.lock()->frame(), popup->popupViewFrame_);
    popup->backBtnTapped();
    // The popup leaves by an animation and is taken off its parent at the end, so the run has to
    // settle first.
    settleAll();
    EXPECT_EQ(popup->superview(), nullptr) << "it slid away to the right and left";
}

// A person locked out of their trips: the reset mail's code, typed into the
// popup with a new password, opens the account again.
TEST_F(LoginScreenTest, AResetMailsCodeSetsTheNewPasswordThatSignsIn) {
    auto popup = openForgotPassword();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->codeTextField_.lock()->isHidden()) << "first the address";
    screen::type(popup->emailTextField_.lock(), "pat@example.com");
    screen::tap(popup->resetBtn_.lock());
    // The steps after this one rely on the mail having been accepted: the popup then swaps the
    // address field for the code fields.
    answerAlert("Ok");

    const auto messages = MailOutbox::messages();
    // Exactly one message is expected, so messages[0] is certainly the mail asked for here.
    ASSERT_EQ(messages.size(), 1u) << "the mail is in the outbox";
    auto mail = ParsedMail::read(messages[0]);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->to, "pat@example.com");
    std::smatch found;
    // The pattern takes four groups of four digits or capitals joined by hyphens, 19 characters in
    // all, such as ABCD-EFGH-JKMN-PQRS.
    ASSERT_TRUE(std::regex_search(mail->body, found, std::regex("[0-9A-Z]{4}(-[0-9A-Z]{4}){3}"))) << mail->body;
    const std::string code = found.str();

    EXPECT_FALSE(popup->codeTextField_.lock()->isHidden()) << "the code step follows the mail";
    EXPECT_TRUE(popup->emailTextField_.lock()->isHidden());
    screen::render("forgot-code");
    // Both fields are replaced on each call, so no try carries text over from the one before.
    auto setPassword = [&](const std::string& typedCode, const std::string& newPassword) {
        retype(popup->codeTextField_.lock(), typedCode);
        retype(popup->newPasswordTextField_.lock(), newPassword);
        screen::tap(popup->setPasswordBtn_.lock());
        settleAll();
    };
    setPassword(code, "abc");
    EXPECT_FALSE(popup->newPasswordErrLbl_.lock()->isHidden()) << "too short: the code is not spent";
    EXPECT_EQ(openAlert(), nullptr);
    // Typing adds to the "abc" already there: "abcde" has five characters and keeps the warning,
    // and the "f" below makes six and removes it.
    screen::type(popup->newPasswordTextField_.lock(), "de");
    EXPECT_FALSE(popup->newPasswordErrLbl_.lock()->isHidden()) << "five characters are still too few";
    screen::type(popup->newPasswordTextField_.lock(), "f");
    EXPECT_TRUE(popup->newPasswordErrLbl_.lock()->isHidden()) << "the sixth character meets the rule: the warning goes";
    screen::render("forgot-long-enough");
    // This code has the right form but was not the one mailed, so the refusal comes from the
    // service and not from a check of the format.
    setPassword("ABCD-EFGH-JKMN-PQRS", "better-2");
    EXPECT_EQ(alertText(), "Warning: This code is not valid or has expired. Please check it, or ask for a new email.");
    answerAlert("Ok");
    // The mailed code still works after the short password and the wrong code, so neither of those
    // tries spent it.
    setPassword(code, "better-2");
    EXPECT_EQ(alertText(), "Password Changed: Your password has been changed. Please sign in with your new password.");
    answerAlert("Ok");
    EXPECT_EQ(popup->superview(), nullptr) << "the popup has left";
    EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr) << "nobody is signed in by a reset";

    // The form is still in sign-in mode from opening the popup, so the empty name is not typed.
    // The old password is tried first to show that it no longer opens the account.
    fill("", "pat@example.com", "secret1");
    submit();
    EXPECT_EQ(alertText(), "Warning: Incorrect password. Please type in the correct password");
    answerAlert("Ok");
    retype(password(), "better-2");
    submit();
    ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(FIRAuth::auth().currentUser()->email, "pat@example.com");
    // The failed try with the old password must not have counted as a dismissal.
    EXPECT_EQ(dismissal_->told, 1);
}

// Signing out forgets the account's name on this device; signing in brings it
// back from the account's record, for the profile and the export's employee name.
TEST_F(LoginScreenTest, SigningBackInBringsTheAccountsNameBack) {
    existingAccount("pat@example.com", "secret1", "Pat Lee");
    // The name must be gone before the sign-in, otherwise the checks below could pass on what was
    // left in memory.
    ASSERT_EQ(UserProfileData::instance()->name_, "");
    switchToSignIn();
    fill("", "pat@example.com", "secret1");
    submit();
    ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "Pat Lee");
    EXPECT_EQ(UserProfileData::instance()->name_, "Pat Lee");
    // The name is looked for in three places: the authentication settings, the profile in memory
    // and the saved profile read here.
    auto kept = UserProfileSettings::getUserProfileData();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name_, "Pat Lee");
    // Dropping the instance makes the next call build a new one, which has to get the name from
    // the store.
    UserAuthSettings::resetInstance();
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "Pat Lee") << "stored, not only in memory";
}
}  // namespace
