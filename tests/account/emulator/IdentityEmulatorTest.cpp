/*
 * Runs the account services against a live authentication emulator and compares the reported
 * events and error codes with the expected ones. The fixture swaps the authentication backend for
 * one that talks HTTP to the emulator, while the user records stay in the embedded database.
 * Requests are asynchronous, so a test starts its calls, calls wait, and then looks at the events
 * or at the values its callbacks captured. The emulator outlives a single test: addresses must
 * therefore be unique, and a changed project setting must be put back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "account/profile/UserProfileSettings.h"
#include "account/services/SignInMessages.h"
#include "platform/cloud/IdentityToolkitAuthBackend.h"
#include "platform/net/CurlTransfer.h"
#include "tests/account/AccountFixture.h"

namespace {
using Events = std::vector<std::string>;

// The authentication service's client paths against the real authentication
// emulator, started by tools/auth-emulator/run-with-emulator.sh (ctest runs
// this suite through it); the database stays the embedded one.
class IdentityEmulatorTest : public AccountTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that the backend installed below replaces whatever the
        // base fixture arranged.
        AccountTest::SetUp();
        const char* url = std::getenv("DRIVLO_AUTH_EMULATOR_URL");
        // GTEST_SKIP returns from SetUp at once, but gtest still calls TearDown. The empty url_ is
        // what tells TearDown that there is no emulator to talk to.
        if (!url || !*url) GTEST_SKIP() << "run through tools/auth-emulator/run-with-emulator.sh";
        url_ = url;
        FIRAuth::useBackend(std::make_unique<IdentityToolkitAuthBackend>(
            url_ + "/identitytoolkit.googleapis.com", url_ + "/securetoken.googleapis.com", "emulator-key"));
    }
    void TearDown() override {
        // The privacy switch belongs to the emulator's project and not to this process, so a test
        // that leaves it on would change the sign-in codes of the tests after it.
        if (!url_.empty()) setEmailPrivacy(false);
        AccountTest::TearDown();
    }
    // A fresh address per case: the emulator keeps its accounts for the whole run.
    static std::string address(const std::string& name) {
        static int n = 0;
        return name + "." + std::to_string(++n) + "." + std::to_string(::getpid()) + "@example.com";
    }
    void setEmailPrivacy(bool on) {
        CurlRequest request;
        request.method = "PATCH";
        request.url = url_ + "/emulator/v1/projects/demo-drivlo/config";
        request.headers = {"Content-Type: application/json"};
        request.body = nlohmann::json{{"emailPrivacyConfig", {{"enableImprovedEmailPrivacy", on}}}}.dump();
        auto outcome = performCurlRequest(request);
        // A failed ASSERT_TRUE leaves this helper alone; the calling test runs on.
        ASSERT_TRUE(outcome.reply && outcome.reply->statusCode == 200);
    }
    void wait() {
        // The authentication queue has to drain first, since its answers are what settle then
        // delivers. Work that an answer starts may need another wait.
        FIRAuth::auth().waitUntilIdle();
        settle();
    }
    // The newest code of `requestType` the emulator made for `email` (it mails
    // nothing; its list stands for the mailbox).
    std::string mailedCode(const std::string& email, const std::string& requestType) {
        CurlRequest request;
        request.method = "GET";
        request.url = url_ + "/emulator/v1/projects/demo-drivlo/oobCodes";
        auto outcome = performCurlRequest(request);
        if (!outcome.reply || outcome.reply->statusCode != 200) return "";
        std::string code;
        // With exceptions turned off, a malformed body gives a discarded value. That is no object,
        // so the loop is skipped and the code stays empty.
        auto listed = nlohmann::json::parse(outcome.reply->body, nullptr, false);
        if (listed.is_object() && listed["oobCodes"].is_array())
            for (const auto& entry : listed["oobCodes"])
                if (entry.value("email", "") == email && entry.value("requestType", "") == requestType)
                    code = entry.value("oobCode", "");
        // Each match overwrites the one before, so the last entry of the list wins and "newest"
        // rests on the list's order. An empty result means a failed request or no matching entry,
        // so callers assert on it before use.
        return code;
    }
    Events signIn(const std::string& email, const std::string& password) {
        // Events of earlier steps are dropped, so the returned list describes this attempt alone.
        events().clear();
        auth_->signIn(email, password, {});
        wait();
        return events();
    }
    std::string url_;
};

TEST_F(IdentityEmulatorTest, SignUpSignInAndTheirErrors) {
    const auto pat = address("pat");
    UserAuthSettings::instance().setUserName("Pat");
    std::optional<bool> created;
    auth_->createUser(pat, "secret1", [&](bool ok) { created = ok; });
    wait();
    EXPECT_EQ(created, true);
    // Creating an account also signs it in, so one call reports two events.
    EXPECT_EQ(events(), (Events{"signUp", "signIn"}));
    EXPECT_EQ(FIRAuth::auth().currentUser()->email, pat);
    EXPECT_EQ(record("name"), "Pat") << "the record is written for the emulator's uid";
    ZVFIRAuthentication::signoutWithCompletion({});

    // A null email stands for pat's address, which is known only at run time and already has an
    // account: that row expects code 4. The empty and the malformed address share code 1, and the
    // three-character password gives 7.
    struct Case {
        const char* email;
        const char* password;
        Events reported;
    } signUps[] = {
        {"not-an-address", "secret1", {"signUpError 1"}},
        {"", "secret1", {"signUpError 1"}},
        {nullptr, "secret1", {"signUpError 4"}},
        {"weak@example.com", "abc", {"signUpError 7"}},
    };
    for (const auto& c : signUps) {
        events().clear();
        // An optional starts out empty, so comparing it with false also proves that the completion
        // was called.
        std::optional<bool> ok;
        auth_->createUser(c.email ? c.email : pat, c.password, [&](bool r) { ok = r; });
        wait();
        EXPECT_EQ(events(), c.reported) << (c.email ? c.email : "existing");
        EXPECT_EQ(ok, false);
    }

    EXPECT_EQ(signIn(pat, "secret1"), Events{"signIn"});
    ZVFIRAuthentication::signoutWithCompletion({});
    // Without email privacy the two failures can be told apart: 3 for a wrong password, 2 for an
    // unknown address.
    EXPECT_EQ(signIn(pat, "wrong-one"), Events{"signInError 3"});
    EXPECT_EQ(signIn(address("nobody"), "secret1"), Events{"signInError 2"});
    EXPECT_EQ(signIn("not-an-address", "secret1"), Events{"signInError 1"});
}

TEST_F(IdentityEmulatorTest, WithEmailPrivacyAWrongPasswordAndAnUnknownUserAreBothWrongCredentials) {
    const auto pat = address("pat");
    auth_->createUser(pat, "secret1", {});
    wait();
    ZVFIRAuthentication::signoutWithCompletion({});
    // The switch is turned on after the account exists, so it affects just the two sign-ins below.
    // The unknown address, which gives code 2 without it, now gives 3 like the wrong password.
    setEmailPrivacy(true);
    EXPECT_EQ(signIn(pat, "wrong-one"), Events{"signInError 3"});
    EXPECT_EQ(signIn(address("nobody"), "secret1"), Events{"signInError 3"});
    EXPECT_EQ(SignInMessages::signInMessage(3), "Incorrect password. Please type in the correct password");
}

TEST_F(IdentityEmulatorTest, ResetCheckAndChangeOfThePassword) {
    const auto pat = address("pat");
    auth_->createUser(pat, "secret1", {});
    wait();
    events().clear();
    auth_->sendpasswordReset(pat);
    // Both resets are started before the single wait, and the expected list also fixes that they
    // are answered in the order they were asked.
    auth_->sendpasswordReset(address("nobody"));
    wait();
    EXPECT_EQ(events(), (Events{"reset", "resetError 2"}));

    std::vector<long> codes;
    auto note = [&](long code) { codes.push_back(code); };
    // Four calls are queued without a wait between them. The codes come back in call order: 3 for
    // the wrong password, 0 for the right one, 3 for the weak new password and 0 for the accepted
    // one.
    auth_->oldPasswordVerificationWithEmail(pat, "wrong-one", note);
    auth_->oldPasswordVerificationWithEmail(pat, "secret1", note);
    auth_->changePassword("abc", note);
    auth_->changePassword("secret2", note);
    wait();
    EXPECT_EQ(codes, (std::vector<long>{3, 0, 3, 0}));
    // The change gave the session new tokens: it still works.
    std::string token;
    FIRAuth::auth().getIDToken([&](const std::string& t, auto) { token = t; });
    wait();
    EXPECT_FALSE(token.empty());

    ZVFIRAuthentication::signoutWithCompletion({});
    // The old password must fail as well, otherwise a change that did nothing on the server would
    // go unnoticed.
    EXPECT_EQ(signIn(pat, "secret1"), Events{"signInError 3"});
    EXPECT_EQ(signIn(pat, "secret2"), Events{"signIn"});
}

TEST_F(IdentityEmulatorTest, TheCodesTheServiceMailedResetThePasswordAndVerifyTheAddress) {
    const auto pat = address("pat");
    auth_->createUser(pat, "secret1", {});
    wait();
    std::optional<bool> sent;
    Authorization().sendEmailVerificationWithCompletion([&](bool ok, auto) { sent = ok; });
    auth_->sendpasswordReset(pat);
    wait();
    EXPECT_EQ(sent, true);
    // Both mails went to the same address, so the request type is what tells their codes apart.
    const std::string verify = mailedCode(pat, "VERIFY_EMAIL");
    const std::string reset = mailedCode(pat, "PASSWORD_RESET");
    ASSERT_FALSE(verify.empty());
    ASSERT_FALSE(reset.empty());

    // The variable starts with an error, so a null afterwards proves that the callback ran and
    // reported success.
    std::shared_ptr<NSError> applied = NSError::errorWithDomain("test", -1, "no answer");
    FIRAuth::auth().applyActionCode(verify, [&](std::shared_ptr<NSError> e) { applied = e; });
    wait();
    EXPECT_EQ(applied, nullptr);
    // Applying the code changes the account at the service; the local user is reloaded before its
    // flag is read.
    FIRAuth::auth().reloadUser([](auto) {});
    wait();
    EXPECT_TRUE(FIRAuth::auth().currentUser()->isEmailVerified);

    ZVFIRAuthentication::signoutWithCompletion({});
    std::vector<PasswordResetResult> results;
    auto note = [&](PasswordResetResult r) { results.push_back(r); };
    // One code is used three times: the weak password does not spend it, the second call changes
    // the password and spends it, and the third finds it no longer valid.
    auth_->confirmPasswordReset(reset, "abc", note);
    auth_->confirmPasswordReset(reset, "better-2", note);
    auth_->confirmPasswordReset(reset, "third-3", note);
    wait();
    EXPECT_EQ(results, (std::vector<PasswordResetResult>{PasswordResetResult::WeakPassword,
                                                         PasswordResetResult::Changed, PasswordResetResult::BadCode}));
    EXPECT_EQ(signIn(pat, "secret1"), Events{"signInError 3"});
    EXPECT_EQ(signIn(pat, "better-2"), Events{"signIn"});
}

TEST_F(IdentityEmulatorTest, SigningBackInBringsTheNameBackFromTheRecord) {
    const auto pat = address("pat");
    UserAuthSettings::instance().setUserName("Pat Lee");
    auth_->createUser(pat, "secret1", {});
    wait();
    ZVFIRAuthentication::signoutWithCompletion({});
    // This has to be empty here, or the name found after signing in could be a leftover in memory
    // and not the one from the record.
    ASSERT_EQ(UserProfileData::instance()->name_, "");

    // What the login screen does after a sign-in.
    EXPECT_EQ(signIn(pat, "secret1"), Events{"signIn"});
    auth_->saveUserSignInStatus();
    wait();
    EXPECT_EQ(UserAuthSettings::instance().getStringForKey("name"), "Pat Lee");
    EXPECT_EQ(UserProfileData::instance()->name_, "Pat Lee");
    auto kept = UserProfileSettings::getUserProfileData();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name_, "Pat Lee");
}

TEST_F(IdentityEmulatorTest, GoogleAndAppleTokensSignInThroughTheIdentityProviderCall) {
    const auto gina = address("gina");
    // The identity token is plain JSON with the claims, which the emulator takes in place of a
    // signed token. The access token is left empty.
    GIDSignIn::sharedInstance().scriptUser(
        {nlohmann::json{{"sub", "g-" + gina}, {"email", gina}, {"name", "Gina"}}.dump(), "", gina, "Gina"});
    std::optional<bool> result;
    auth_->signInGoogleWithCompletion([&](bool ok) { result = ok; });
    // The result may be null when the sheet fails, so the user is taken from it only when it
    // exists; the error goes along either way.
    GIDSignIn::sharedInstance().signInWithPresentingViewController(
        nullptr, [this](auto r, auto e) { auth_->signInWithGoogle(r ? r->user : nullptr, e); });
    // The first wait may deliver an answer that starts more work, and the second lets that work
    // finish.
    wait();
    wait();
    EXPECT_EQ(result, true);
    EXPECT_EQ(events(), (Events{"googleTapped", "signIn"}));
    EXPECT_EQ(FIRAuth::auth().currentUser()->email, gina);
    EXPECT_EQ(record("name"), "Gina");
    ZVFIRAuthentication::signoutWithCompletion({});

    events().clear();
    const auto ann = address("ann");
    auto credential = std::make_shared<ASAuthorizationAppleIDCredential>();
    std::string token = nlohmann::json{{"sub", "a-" + ann}, {"email", ann}}.dump();
    // Apple's credential carries its token as bytes, so the JSON text is copied byte by byte.
    credential->identityToken = std::vector<std::uint8_t>(token.begin(), token.end());
    credential->givenName = "Ann";
    auth_->signInWithApple(std::make_shared<ASAuthorization>(ASAuthorization{credential}), "raw-nonce");
    wait();
    wait();
    EXPECT_EQ(events(), Events{"signIn"});
    EXPECT_EQ(FIRAuth::auth().currentUser()->email, ann);
}

TEST_F(IdentityEmulatorTest, AnExpiredTokenIsRefreshed) {
    auth_->createUser(address("pat"), "secret1", {});
    wait();
    std::string first, second;
    std::shared_ptr<NSError> error = NSError::errorWithDomain("test", -1, "no answer");
    // This token is asked for before the clock moves. The second request falls 3600 seconds later,
    // when the first token no longer serves.
    FIRAuth::auth().getIDToken([&](const std::string& t, auto) { first = t; });
    clock().set(clock().now() + 3600);  // past its hour: only a refresh gives a token now
    FIRAuth::auth().getIDToken([&](const std::string& t, std::shared_ptr<NSError> e) {
        second = t;
        error = e;
    });
    wait();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(error, nullptr);
    EXPECT_FALSE(second.empty());
}
}  // namespace
