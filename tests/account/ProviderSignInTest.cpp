/*
 * Tests signing in with Google and Apple, from the provider's result down to the user record it
 * leaves. The completion is registered first and the provider's outcome is handed to the service
 * afterwards; settle() then runs the pending work before events, record and settings are read.
 * Scripted users, scripted errors and hand-built Apple credentials take the providers' place. A
 * new account gets a full default record, while a returning one keeps its stored values.
 */
#include <gtest/gtest.h>

#include "platform/cloud/ASAuthorization.h"
#include "platform/cloud/GIDSignIn.h"
#include "store/AppSettingManager.h"
#include "tests/account/AccountFixture.h"

namespace {
using Events = std::vector<std::string>;

// The identity token is written as plain JSON text whose sub and email name the account.
GIDGoogleUser gina() {
    return {R"({"sub":"g-100","email":"gina@example.com","name":"Gina Lopez"})", "access-1", "gina@example.com",
            "Gina Lopez"};
}

// Without a token argument identityToken stays unset, which differs from a token whose bytes
// cannot be read; the tests use both.
std::shared_ptr<ASAuthorization> appleAuthorization(std::optional<std::string> token, std::optional<std::string> given) {
    auto credential = std::make_shared<ASAuthorizationAppleIDCredential>();
    if (token) credential->identityToken = std::vector<std::uint8_t>(token->begin(), token->end());
    credential->email = "ann@example.com";
    credential->givenName = std::move(given);
    return std::make_shared<ASAuthorization>(ASAuthorization{credential});
}

class ProviderSignInTest : public AccountTest {
protected:
    // The chooser's road: the service asks its owner to run the client, which hands the result back.
    std::optional<bool> googleSignIn() {
        // Stays empty if the service never answers, which the comparisons with true and false
        // would catch.
        std::optional<bool> result;
        auth_->signInGoogleWithCompletion([&](bool ok) { result = ok; });
        GIDSignIn::sharedInstance().signInWithPresentingViewController(
            nullptr, [this](std::shared_ptr<GIDSignInResult> r, std::shared_ptr<NSError> e) {
                // On failure r is null, so the service gets no user and the error alone.
                auth_->signInWithGoogle(r ? r->user : nullptr, e);
            });
        // The completion holds a reference to the local result, so its work must be finished
        // before the function returns.
        settle();
        settle();
        return result;
    }
};

TEST_F(ProviderSignInTest, ANewGoogleUserGetsAFullNewRecord) {
    GIDSignIn::sharedInstance().scriptUser(gina());
    EXPECT_EQ(googleSignIn(), true);
    EXPECT_EQ(events(), (Events{"googleTapped", "signIn"}));
    EXPECT_EQ(record("name"), "Gina Lopez");
    EXPECT_EQ(record("email"), "gina@example.com");
    EXPECT_EQ(record("total_miles"), "0.00 mi");
    EXPECT_EQ(record("current_year"), "2024");
    EXPECT_EQ(record("current_month"), "Mar 2024");
    // For a new account both dates are the same moment; a later visit moves only last_seen_date.
    EXPECT_EQ(record("created_date"), record("last_seen_date"));
    EXPECT_TRUE(AppSettingManager::isAutoDetect());
    EXPECT_TRUE(AppSettingManager::isEmailSubscription());
    EXPECT_EQ(UserAuthSettings::instance().getUserName(), "Gina Lopez");
}

TEST_F(ProviderSignInTest, AReturningGoogleUserKeepsTheStoredRecord) {
    GIDSignIn::sharedInstance().scriptUser(gina());
    googleSignIn();
    const std::string created = record("created_date");
    // What a year of use and the profile screen left in the record.
    FIRDatabase::database().updateChildValues("user_records/" + uid(),
                                              {{"user_type_business", "41"}, {"total_miles", "1234.50"},
                                               {"deduction_total", "301.10"}, {"last_manual_backup_date", "2024-02-01 09:00:00.000"},
                                               {"email_subscription", "No"}, {"name", "Gina L."}});
    settle();
    ZVFIRAuthentication::signoutWithCompletion({});

    // One day on, so that a fresh last_seen_date cannot equal the creation date.
    clock().set(clock().now() + 86400);
    // A script serves one sign-in, as the cancel test shows, so the user is scripted again.
    GIDSignIn::sharedInstance().scriptUser(gina());
    EXPECT_EQ(googleSignIn(), true);
    EXPECT_EQ(record("user_type_business"), "41");
    EXPECT_EQ(record("total_miles"), "1234.50");
    EXPECT_EQ(record("deduction_total"), "301.10");
    EXPECT_EQ(record("last_manual_backup_date"), "2024-02-01 09:00:00.000");
    EXPECT_EQ(record("email_subscription"), "No");
    EXPECT_EQ(record("name"), "Gina L.");
    EXPECT_EQ(record("created_date"), created);
    EXPECT_NE(record("last_seen_date"), created) << "the visit is recorded";
}

TEST_F(ProviderSignInTest, ACancelIsToldAndAnyOtherClientFailureEndsTheRequestToo) {
    GIDSignIn::sharedInstance().scriptError(kGIDSignInErrorCodeCanceled);
    EXPECT_EQ(googleSignIn(), false);
    // A cancel reaches the listener with its own code, 11, while the unavailable client gives -1.
    EXPECT_EQ(events(), (Events{"googleTapped", "signInError 11"}));
    events().clear();
    // No script: Google sign-in is not available on this system.
    EXPECT_EQ(googleSignIn(), false);
    EXPECT_EQ(events(), (Events{"googleTapped", "signInError -1"}));
    EXPECT_EQ(FIRAuth::auth().currentUser(), nullptr);
}

TEST_F(ProviderSignInTest, AppleSignInUsesTheTokenAndTheGivenName) {
    std::optional<bool> result;
    auth_->signInWithAppleCompletion([&](bool ok) { result = ok; });
    auth_->signInWithApple(appleAuthorization(R"({"sub":"a-7","email":"ann@example.com"})", "Ann"), "raw-nonce");
    settle();
    settle();
    EXPECT_EQ(result, true);
    EXPECT_EQ(events(), (Events{"appleTapped", "signIn"}));
    EXPECT_EQ(record("email"), "ann@example.com");
    EXPECT_EQ(UserAuthSettings::instance().getUserName(), "Ann");
    EXPECT_EQ(record("name"), "Ann") << "Apple gives no display name: the given name is the record's";
}

TEST_F(ProviderSignInTest, AnAppleAuthorizationWithoutATokenEndsWithAnUnknownError) {
    SystemLog::startCapture();
    std::optional<bool> result;
    auth_->signInWithAppleCompletion([&](bool ok) { result = ok; });
    auth_->signInWithApple(appleAuthorization(std::nullopt, std::nullopt), "raw-nonce");
    settle();
    auto lines = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_EQ(result, false);
    EXPECT_EQ(events(), (Events{"appleTapped", "signInError -1"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Unable to fetch identity token."), lines.end());
    // A token the service cannot read is refused as an invalid credential, also unnamed in the table.
    events().clear();
    // No completion is registered this time, so no appleTapped comes first: that event belongs to
    // the registering call, not to this one.
    auth_->signInWithApple(appleAuthorization("not a token", "Ann"), "raw-nonce");
    settle();
    EXPECT_EQ(events(), Events{"signInError -1"});
}
}  // namespace
