/*
 * Runs the authentication service against the embedded cloud, from sign-up and its failures to
 * passwords, sign-out, the verification mail and a restart. Each test starts from AccountTest's
 * fresh state, makes its requests and calls settle, so that the queued answers have run before
 * they are checked. Answers arrive in two ways: as delegate events, compared as text with their
 * code, and through the completions handed to single calls.
 */
#include <gtest/gtest.h>

#include "account/profile/UserProfileSettings.h"
#include "account/services/SignInMessages.h"
#include "platform/cloud/LocalAuthBackend.h"
#include "platform/foundation/NSUserDefaults.h"
#include "store/AppSettingManager.h"
#include "tests/account/AccountFixture.h"

namespace {
using Events = std::vector<std::string>;

TEST_F(AccountTest, ASignUpIsReportedThenCompletesThenSignsTheNewUserIn) {
    Events order;
    UserAuthSettings::instance().setUserName("Pat");
    auth_->createUser("pat@example.com", "secret1", [&](bool ok) { order.push_back(ok ? "completion YES" : "completion NO"); });
    settle();
    // One sign-up gives two reports, because it also signs the new user in.
    ASSERT_EQ(events(), (Events{"signUp", "signIn"}));
    // record() builds its path from the uid, so the checks below would read the wrong place
    // without one; the test stops here instead.
    ASSERT_FALSE(uid().empty());
    EXPECT_EQ(order, Events{"completion YES"});
    EXPECT_TRUE(AppSettingManager::isAutoDetect());
    // The new user's record, made from the name typed at sign-up.
    EXPECT_EQ(record("name"), "Pat");
    EXPECT_EQ(record("email"), "pat@example.com");
    EXPECT_EQ(record("total_miles"), "0.00 mi");
    EXPECT_EQ(record("email_subscription"), "False");
    EXPECT_EQ(record("user_type_business"), "<missing>") << "a count of 0 is left out";
}

// Each operation has its own set of codes and messages, so every case goes through the operation
// it names. The two accounts made first serve the later cases: the existing address gives sign-up
// code 4, and the disabled one gives sign-in code 6.
TEST_F(AccountTest, FailuresCarryTheCodeOfTheirOperationsColumn) {
    signUp("pat@example.com");
    ZVFIRAuthentication::signoutWithCompletion({});
    signUp("dora@example.com");
    // The cases begin with nobody signed in, so the last check of the loop shows that a failure
    // signed nobody in.
    ZVFIRAuthentication::signoutWithCompletion({});
    // The cast relies on the tests running on the local backend. The account has to exist before
    // it can be disabled, hence the sign-up above.
    static_cast<LocalAuthBackend&>(FIRAuth::auth().backend()).setDisabled("dora@example.com", true);

    struct Case {
        bool signUp;
        const char* email;
        const char* password;
        const char* reported;
        const char* shown;
    } cases[] = {
        {true, "pat", "secret1", "signUpError 1", "You have entered an invalid email id"},
        {true, "pat@example.com", "secret1", "signUpError 4",
         "The email you have entered already exists. Please log in or sign up using a different email id"},
        {true, "new@example.com", "abc", "signUpError 7", "Weak password. The password must be 6 characters long or more"},
        {false, "pat", "secret1", "signInError 1", "You have entered an invalid email id"},
        {false, "nobody@example.com", "secret1", "signInError 2", "Email id does not exist. Please sign up"},
        {false, "pat@example.com", "wrong-one", "signInError 3", "Incorrect password. Please type in the correct password"},
        {false, "dora@example.com", "secret1", "signInError 6", "Account is disabled"},
    };
    for (const auto& c : cases) {
        events().clear();
        // Empty until the completion runs, so a completion that is never called fails the
        // comparison with false just as one called with true does.
        std::optional<bool> completed;
        if (c.signUp)
            auth_->createUser(c.email, c.password, [&](bool ok) { completed = ok; });
        else
            auth_->signIn(c.email, c.password, [&](bool ok) { completed = ok; });
        settle();
        EXPECT_EQ(events(), Events{c.reported}) << c.email;
        EXPECT_EQ(completed, false) << c.email;
        // Takes the number after the space: in "signUpError 4" the space is at index 11, so the
        // text from index 12 is "4".
        long code = std::stol(std::string(c.reported).substr(std::string(c.reported).find(' ') + 1));
        EXPECT_EQ(c.signUp ? SignInMessages::signUpMessage(code) : SignInMessages::signInMessage(code), c.shown);
        EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
    }
}

TEST_F(AccountTest, PasswordResetTellsAMissingAccountApart) {
    signUp("pat@example.com");
    // The sign-up has left its own two events, which would otherwise stand before the ones checked
    // here.
    events().clear();
    auth_->sendpasswordReset("nobody@example.com");
    auth_->sendpasswordReset("pat@example.com");
    auth_->sendpasswordReset("not-an-address");
    settle();
    // The reports are expected in the order of the calls, though all three are settled together. A
    // malformed address gives -1 here, while sign-in and sign-up give 1 for one.
    EXPECT_EQ(events(), (Events{"resetError 2", "reset", "resetError -1"}));
    EXPECT_EQ(SignInMessages::passwordResetMessage(2), "There is no user with this Email");
    EXPECT_EQ(SignInMessages::passwordResetMessage(-1), "Unknown error");
}

TEST_F(AccountTest, TheCurrentPasswordIsCheckedAndANewOneReplacesIt) {
    signUp("pat@example.com");
    std::vector<long> codes;
    // Hides the fixture's record() within this test. Both operations report into the same list, so
    // the position tells which call a code belongs to.
    auto record = [&](long code) { codes.push_back(code); };
    auth_->oldPasswordVerificationWithEmail("pat@example.com", "wrong-one", record);
    auth_->oldPasswordVerificationWithEmail("pat@example.com", "secret1", record);
    auth_->changePassword("abc", record);  // too weak for the service
    auth_->changePassword("secret2", record);
    settle();
    // 0 is success. The first 3 is a wrong current password and the second a new password that was
    // refused.
    EXPECT_EQ(codes, (std::vector<long>{3, 0, 3, 0}));

    ZVFIRAuthentication::signoutWithCompletion({});
    // Clears the events of the sign-up, so that only the two attempts below are compared: the old
    // password must now fail and the new one must work.
    events().clear();
    auth_->signIn("pat@example.com", "secret1", {});
    auth_->signIn("pat@example.com", "secret2", {});
    settle();
    EXPECT_EQ(events(), (Events{"signInError 3", "signIn"}));

    // With nobody signed in the check still answers (no such user), so no loader waits for ever.
    ZVFIRAuthentication::signoutWithCompletion({});
    codes.clear();
    auth_->oldPasswordVerificationWithEmail("pat@example.com", "secret2", record);
    auth_->changePassword("secret3", record);
    settle();
    // The change answers 3 without a user, the same code as for a weak password, so this code
    // alone does not tell the two apart.
    EXPECT_EQ(codes, (std::vector<long>{2, 3}));
}

TEST_F(AccountTest, SignOutForgetsTheAccountSoTheNextUserGetsNoneOfIt) {
    signUp("pat@example.com", "secret1", "Pat");
    // The next lines put something of Pat's in each place sign-out has to empty: the settings, the
    // saved sign-in status, the profile in memory and the saved profile.
    UserAuthSettings::instance().setEmailSubscription("Yes");
    auth_->saveUserSignInStatus();
    UserProfileData::instance()->total_miles_ = "812.40";
    UserProfileSettings::saveUserProfileData(*UserProfileData::instance());

    std::optional<bool> result;
    ZVFIRAuthentication::signoutWithCompletion([&](bool ok) { result = ok; });
    // Checked without settle, so sign-out has to call its completion before it returns.
    EXPECT_EQ(result, true);
    EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey("kUserAuthenticationKey"));
    EXPECT_EQ(UserProfileSettings::getUserProfileData(), nullptr);
    EXPECT_EQ(UserAuthSettings::instance().getUserName(), "");
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "");
    EXPECT_EQ(UserProfileData::instance()->total_miles_, "");

    // A second user on the same device starts from nothing of the first.
    signUp("sam@example.com", "secret1", "");
    auth_->saveUserSignInStatus();
    // Sam signs up with an empty name, so a "Pat" left behind would show up here, as would the
    // first user's "Yes" and 812.40 miles in the checks below.
    EXPECT_EQ(record("name"), "");
    EXPECT_EQ(record("email"), "sam@example.com");
    EXPECT_EQ(record("email_subscription"), "False");
    EXPECT_EQ(record("total_miles"), "0.00 mi");
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "");
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("email"), "sam@example.com");
}

TEST_F(AccountTest, TheDelegateIsHeldWeakly) {
    std::weak_ptr<RecordingAuthDelegate> watched = delegate_;
    // Drops the fixture's own reference; if the pointer still lived after this, the authentication
    // object would be holding it.
    delegate_.reset();
    EXPECT_TRUE(watched.expired()) << "the authentication object must not keep its owner alive";
    auth_->signIn("nobody@example.com", "secret1", {});
    settle();  // and a report with no delegate left goes nowhere
}

TEST_F(AccountTest, TheVerificationMailAnswersEveryTime) {
    Authorization authorization;
    std::vector<bool> answers;
    authorization.sendEmailVerificationWithCompletion([&](bool ok, std::shared_ptr<NSError> e) {
        answers.push_back(ok);
        EXPECT_NE(e, nullptr);
    });
    // Lets the first request be answered while nobody is signed in; the sign-up that follows must
    // not change its outcome.
    settle();
    signUp("pat@example.com");
    authorization.sendEmailVerificationWithCompletion([&](bool ok, std::shared_ptr<NSError>) { answers.push_back(ok); });
    settle();
    // Two entries for two requests also show that neither was answered twice.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(AccountTest, TheSessionOutlivesARestartButNotASignOut) {
    signUp("pat@example.com");
    const std::string first = uid();
    FIRAuth::resetAuth();  // the application starts again
    ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    EXPECT_EQ(uid(), first);
    // auth_ was made before the restart and must still see the restored session.
    EXPECT_TRUE(auth_->isUserSignedIn());
    ZVFIRAuthentication::signoutWithCompletion({});
    // Restarting once more shows that sign-out removed the stored session and not just the user in
    // memory.
    FIRAuth::resetAuth();
    EXPECT_FALSE(auth_->isUserSignedIn());
}
}  // namespace
