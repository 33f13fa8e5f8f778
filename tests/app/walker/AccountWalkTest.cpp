#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "account/profile/UserAuthSettings.h"
#include "account/screens/ForgotPasswordView.h"
#include "account/services/ZVFIRAuthentication.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/mail/MailOutbox.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"
#include "platform/window/ScreenWindow.h"
#include "tests/app/walker/AppWindowTest.h"
#include "tests/platform/mail/ParsedMail.h"

namespace {
constexpr const char* kEmail = "pat@example.com";

// A person at the window with an account of their own: every click and
// keystroke goes in through SDL's event queue.
class AccountWalkTest : public AppWindowTest {
protected:
    // The account "Pat Lee" made on an earlier run, with its cloud record;
    // signed out unless `signedIn`.
    static void earlierAccount(bool signedIn) {
        UserAuthSettings::instance().setUserName("Pat Lee");
        auto auth = std::make_shared<ZVFIRAuthentication>();
        auth->createUser(kEmail, "secret1", [](bool) {});
        FIRAuth::auth().waitUntilIdle();
        FIRDatabase::database().waitUntilIdle();
        RunLoop::main().runUntilIdle();
        ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
        auth->saveUserSignInStatus();
        RunLoop::main().runUntilIdle();
        if (!signedIn) ZVFIRAuthentication::signoutWithCompletion({});
        UserAuthSettings::resetInstance();
        UserProfileData::resetInstance();
    }
    void launchInWindow() {
        launch();
        ASSERT_NO_FATAL_FAILURE(openWindow());
    }

    void clickButton(const std::string& title) {
        auto view = walker_->shown([&](const UIView& v) {
            auto button = dynamic_cast<const UIButton*>(&v);
            return button && button->titleForState(UIControlStateNormal) == title;
        });
        ASSERT_NE(view, nullptr) << "no button " << title;
        walker_->click(view);
    }
    std::shared_ptr<UITextField> field(const std::string& placeholder) {
        return std::dynamic_pointer_cast<UITextField>(walker_->shown([&](const UIView& v) {
            auto f = dynamic_cast<const UITextField*>(&v);
            return f && f->placeholder() == placeholder;
        }));
    }
    void typeInto(const std::string& placeholder, const std::string& text) {
        auto f = field(placeholder);
        ASSERT_NE(f, nullptr) << "no field " << placeholder;
        walker_->click(f);
        walker_->type(text);
    }
    // The profile button at the right of the settings' navigation bar.
    void openProfile() {
        clickTab(4);
        auto button = walker_->shown([](const UIView& view) {
            if (!dynamic_cast<const UIButton*>(&view)) return false;
            for (auto above = view.superview(); above; above = above->superview())
                if (std::dynamic_pointer_cast<UINavigationBar>(above))
                    return view.convertRect(view.bounds(), above).origin.x > above->bounds().size.width * 2 / 3;
            return false;
        });
        ASSERT_NE(button, nullptr);
        walker_->click(button);
    }
    // Onboarding's pages, then the login screen's sign-in form.
    void passOnboardingToSignIn() {
        click("Small Business");
        for (int page = 0; page < 8 && walker_->shown("Continue"); ++page) click("Continue");
        click("Sign In");
    }
    // That, then the sign-in with the address and `password`.
    void passOnboardingAndSignIn(const std::string& password) {
        passOnboardingToSignIn();
        typeInto("Email", kEmail);
        typeInto("Password", password);
        clickButton("Sign In");
    }
    bool signedIn() const { return FIRAuth::auth().currentUser() != nullptr; }
    // The window closed and the application gone, as at the case's end: what
    // it showed goes with it unless something it shows keeps it.
    void closeApplication() {
        walker_.reset();
        window_.reset();
        resetProcess();
        app_.reset();
        RunLoop::resetMain();
        UIApplication::resetSharedApplication();
    }
};

TEST_F(AccountWalkTest, SigningOutAndBackInKeepsTheNameForTheProfileAndTheReport) {
    earlierAccount(true);
    launchInWindow();
    openProfile();
    EXPECT_NE(walker_->shown("Pat Lee"), nullptr) << "the name, before signing out";
    click("Sign out");
    click("Ok");
    ASSERT_FALSE(signedIn());

    passOnboardingAndSignIn("secret1");
    ASSERT_TRUE(signedIn());
    ASSERT_NE(tabs(), nullptr);
    openProfile();
    EXPECT_NE(walker_->shown("Pat Lee"), nullptr) << "the profile's name, after signing in again";
    screen::render("profile-after-sign-in");
    click("Back");

    clickTab(3);
    click("Export PDF/CSV Report");
    auto employee = field("Employee Name");
    ASSERT_NE(employee, nullptr);
    EXPECT_EQ(employee->text(), "Pat Lee");
    click("Send PDF / CSV Report via Email");
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr) << "no \"Enter employee name\" refusal";
    EXPECT_NE(walker_->shown("Drivlo Report.pdf"), nullptr) << "the report's mail opens";
}

// With the keyboard alone: Return answers the sign-out question with its Ok;
// on the login screen Tab goes from the address to the password and Shift+Tab
// back, so what is typed after a Tab lands in the next field.
TEST_F(AccountWalkTest, ReturnAnswersTheSignOutQuestionAndTabMovesBetweenTheFields) {
    earlierAccount(true);
    launchInWindow();
    openProfile();
    click("Sign out");
    ASSERT_NE(walker_->shown("Do you want to sign out?"), nullptr);
    screen::render("question");
    walker_->press(SDLK_RETURN);
    screen::settle(1);
    walker_->handle();
    EXPECT_EQ(walker_->shown("Do you want to sign out?"), nullptr) << "Return answered the question";
    ASSERT_FALSE(signedIn()) << "with its Ok";

    passOnboardingToSignIn();
    auto email = field("Email");
    auto password = field("Password");
    ASSERT_NE(email, nullptr);
    ASSERT_NE(password, nullptr);
    walker_->click(email);
    walker_->type(kEmail);
    walker_->press(SDLK_TAB);
    EXPECT_TRUE(password->isFirstResponder()) << "Tab moved to the password";
    walker_->type("secret1");
    EXPECT_EQ(email->text(), kEmail) << "nothing typed after Tab went into the address";
    EXPECT_EQ(password->text(), "secret1");
    walker_->press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_TRUE(email->isFirstResponder()) << "Shift+Tab moved back to the address";
    screen::render("back-in-address");
    clickButton("Sign In");
    EXPECT_TRUE(signedIn());
}

// A person back with the mail's code opens its step at once, with a double
// click as on a desktop's link: its second click lands where "Set Password"
// now lies, and nothing typed yet is no password to warn about. Once a
// password is typed the rule is told. The popup is left open: it and the
// screens under it go with the application.
TEST_F(AccountWalkTest, EnterCodeOpensWithoutAWarning) {
    earlierAccount(false);
    launchInWindow();
    passOnboardingToSignIn();
    click("Forgot password?");
    auto enterCode = walker_->shown("Enter Code");
    ASSERT_NE(enterCode, nullptr);
    const CGRect at = enterCode->convertRect(enterCode->bounds(), nullptr);
    walker_->doubleClick(CGPointMake(CGRectGetMidX(at), CGRectGetMidY(at)));
    ASSERT_NE(field("Code"), nullptr) << "the code step is open";
    screen::render("enter-code");
    const char* const warnings[] = {"The password must be 6 characters long or more", "Please enter a valid email address"};
    for (const char* warning : warnings) EXPECT_FALSE(walker_->shown(warning)) << warning;

    typeInto("Code", "ABCD-EFGH-JKMN-PQRS");
    typeInto("New password", "abc");
    clickButton("Set Password");
    EXPECT_NE(walker_->shown(warnings[0]), nullptr) << "a typed password too short is told";
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr) << "and no code is spent on it";
    screen::render("short-password");

    std::weak_ptr<UIView> popup = walker_->shown([](const UIView& v) { return dynamic_cast<const ForgotPasswordView*>(&v); });
    ASSERT_FALSE(popup.expired());
    closeApplication();
    EXPECT_TRUE(popup.expired()) << "the popup and the screens under it went with the application";
}

TEST_F(AccountWalkTest, AForgottenPasswordIsSetAgainFromTheMailedCodeAndOpensTheTrips) {
    earlierAccount(false);
    launchInWindow();
    passOnboardingToSignIn();
    click("Forgot password?");
    typeInto("Email", kEmail);
    clickButton("Reset Password");
    click("Ok");

    const auto messages = MailOutbox::messages();
    ASSERT_EQ(messages.size(), 1u) << "the reset mail is in the outbox";
    auto mail = ParsedMail::read(messages.back());
    ASSERT_TRUE(mail);
    std::smatch code;
    ASSERT_TRUE(std::regex_search(mail->body, code, std::regex("[0-9A-Z]{4}(-[0-9A-Z]{4}){3}"))) << mail->body;

    typeInto("Code", code.str());
    typeInto("New password", "better-2");
    clickButton("Set Password");
    EXPECT_NE(walker_->shown("Password Changed"), nullptr);
    click("Ok");

    typeInto("Email", kEmail);
    typeInto("Password", "secret1");
    clickButton("Sign In");
    EXPECT_FALSE(signedIn()) << "the old password is refused";
    click("Ok");
    typeInto("Password", "");
    for (int i = 0; i < 7; ++i) walker_->press(SDLK_BACKSPACE);
    walker_->type("better-2");
    clickButton("Sign In");
    EXPECT_TRUE(signedIn());
    EXPECT_NE(tabs(), nullptr) << "the trips are open again";
}
}  // namespace
