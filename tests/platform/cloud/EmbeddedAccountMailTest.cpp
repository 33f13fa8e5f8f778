#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/cloud/ActionCode.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRAuthErrors.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/cloud/LocalAuthBackend.h"
#include "platform/cloud/LocalDatabaseBackend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/mail/MailOutbox.h"
#include "tests/platform/mail/ParsedMail.h"
#include "tests/support/TestEnvironment.h"

namespace {
using ::testing::HasSubstr;
using ::testing::Not;

// The embedded authentication service's reset and address-check mails, read
// back from the outbox as the person reads them, and the codes they carry.
class EmbeddedAccountMailTest : public DrivloTest {
protected:
    // Creating the account also signs it in, which the assertion uses as proof that it worked. The
    // sign-out then lets the reset tests run as a person who cannot get in.
    void SetUp() override {
        DrivloTest::SetUp();
        auth().createUserWithEmail("pat@example.com", "secret1", [](auto, auto) {});
        settle();
        ASSERT_NE(auth().currentUser(), nullptr);
        auth().signOut();
    }
    static FIRAuth& auth() { return FIRAuth::auth(); }
    // Lets the service finish first and then turns the main loop, so that whatever its work left
    // there has run on return. The helpers below pass callbacks that write to their local
    // variables and rely on this before they return.
    static void settle() {
        FIRAuth::auth().waitUntilIdle();
        RunLoop::main().runUntilIdle();
    }
    // The service's answer to one request: 0, or the error's code.
    static long answer(const std::function<void(FIRAuth::ErrorCallback)>& request) {
        // Starts at -1, so a callback that never came cannot be mistaken for success, which is 0.
        long code = -1;
        request([&](std::shared_ptr<NSError> error) { code = error ? error->code() : 0; });
        settle();
        return code;
    }
    static long reset(const std::string& email) {
        return answer([&](auto done) { auth().sendPasswordResetWithEmail(email, done); });
    }
    static long confirm(const std::string& code, const std::string& password) {
        return answer([&](auto done) { auth().confirmPasswordResetWithCode(code, password, done); });
    }
    // Signs out whatever the outcome, so it also ends a session that was open before the call.
    static bool opens(const std::string& email, const std::string& password) {
        bool opened = false;
        auth().signInWithEmail(email, password, [&](std::shared_ptr<FIRUser> user, auto) { opened = user != nullptr; });
        settle();
        auth().signOut();
        return opened;
    }
    // The code in the newest mail of the outbox, as the person copies it.
    static std::string mailedCode() {
        // No mail, one that cannot be read and one without a code all give "". The tests therefore
        // check that the code is not empty before they search for it, as an empty text is found in
        // everything.
        auto messages = MailOutbox::messages();
        if (messages.empty()) return "";
        auto mail = ParsedMail::read(messages.back());
        std::smatch found;
        static const std::regex code("[0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{4}");
        return mail && std::regex_search(mail->body, found, code) ? found.str() : "";
    }
    static std::string accountsFile() {
        std::ifstream in(LocalAuthBackend::defaultFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(EmbeddedAccountMailTest, AResetMailGoesToTheOutboxWithACodeTheAccountsFileDoesNotHold) {
    // Captures only around this one request, so the lines checked below belong to it.
    SystemLog::startCapture();
    EXPECT_EQ(reset("pat@example.com"), 0);
    SystemLog::stopCapture();
    const auto messages = MailOutbox::messages();
    ASSERT_EQ(messages.size(), 1u);
    auto mail = ParsedMail::read(messages[0]);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->to, "pat@example.com");
    EXPECT_EQ(mail->from, "pat@example.com") << "from the account's own address";
    EXPECT_EQ(mail->subject, "Reset your password for Drivlo");
    EXPECT_THAT(mail->body, HasSubstr("\"Forgot password?\""));
    EXPECT_THAT(mail->body, HasSubstr("\"Enter Code\""));
    const std::string code = mailedCode();
    ASSERT_FALSE(code.empty()) << mail->body;
    // Looks for the code in both its spellings, the normalized one and the one with hyphens, since
    // either in the file would give it away.
    EXPECT_THAT(accountsFile(), Not(HasSubstr(ActionCode::normalized(code))));
    EXPECT_THAT(accountsFile(), Not(HasSubstr(code)));
    // The log names the mail's file, never its code or address.
    bool logged = false;
    // One line naming the mail's file is enough, but the code and the address must be missing from
    // every line captured.
    for (const auto& line : SystemLog::captured()) {
        logged = logged || line.find(messages[0].string()) != std::string::npos;
        EXPECT_THAT(line, Not(HasSubstr(code)));
        EXPECT_THAT(line, Not(HasSubstr("pat@example.com")));
    }
    EXPECT_TRUE(logged);

    // An address without an account and a text that is no address get different errors, and
    // neither adds a mail to the first.
    EXPECT_EQ(reset("nobody@example.com"), FIRAuthErrorCodeUserNotFound);
    EXPECT_EQ(reset("not-an-address"), FIRAuthErrorCodeInvalidEmail);
    EXPECT_EQ(MailOutbox::messages().size(), 1u) << "no mail for an address without an account";

    // Two codes are never alike.
    EXPECT_EQ(reset("pat@example.com"), 0);
    EXPECT_NE(mailedCode(), code);
}

TEST_F(EmbeddedAccountMailTest, TheCodeSetsANewPasswordOnceWithinTheHour) {
    ASSERT_EQ(reset("PAT@example.com"), 0);
    const std::string code = mailedCode();
    std::string typed = code;  // as a person types it: small letters, spaces for hyphens
    // The cast comes first because tolower is undefined for a negative char. "ABCD-EFGH" would
    // become "abcd efgh".
    for (auto& c : typed) c = c == '-' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));

    struct Case {
        const char* what;
        std::string code;
        std::string password;
        long expected;
    } cases[] = {
        {"no code", "", "better-2", FIRAuthErrorCodeInvalidActionCode},
        {"a code never sent", "ABCD-EFGH-JKMN-PQRS", "better-2", FIRAuthErrorCodeInvalidActionCode},
        {"too short a password keeps the code", code, "abc", FIRAuthErrorCodeWeakPassword},
        {"the code as typed", typed, "better-2", 0},
        {"the same code again", code, "third-3", FIRAuthErrorCodeInvalidActionCode},
    };
    // The order counts, as all cases share one account and one code. The weak password must leave
    // the code usable for the case after it, which uses it up, and the last one then finds it
    // spent.
    for (const auto& c : cases) EXPECT_EQ(confirm(c.code, c.password), c.expected) << c.what;
    EXPECT_FALSE(opens("pat@example.com", "secret1")) << "the old password is refused";
    EXPECT_TRUE(opens("pat@example.com", "better-2"));

    // A newer mail's code replaces the older. A code lives an hour of the
    // wall clock, however far the run's own clock moves (a replayed morning).
    auto wall = std::make_shared<VirtualClock>(1.8e9);
    // The test keeps its own pointer to this clock, so it can move the time the service sees
    // between two requests.
    Clock::setWall(wall);
    ASSERT_EQ(reset("pat@example.com"), 0);
    const std::string older = mailedCode();
    ASSERT_EQ(reset("pat@example.com"), 0);
    const std::string newer = mailedCode();
    EXPECT_EQ(confirm(older, "fourth-4"), FIRAuthErrorCodeInvalidActionCode);
    // Moves the run's clock by three days while the wall clock stands still, so a code timed by
    // the wrong clock would be expired at the next check.
    RunLoop::main().advance(3 * 24 * 3600);
    wall->set(wall->now() + 3599);
    EXPECT_EQ(confirm(newer, "abc"), FIRAuthErrorCodeWeakPassword) << "still live: only its password is refused";
    // The wall clock is now 3,601 seconds past the mail, one more than the hour; the check before
    // it was at 3,599.
    wall->set(wall->now() + 2);
    EXPECT_EQ(confirm(newer, "fourth-4"), FIRAuthErrorCodeExpiredActionCode);
    // None of the three refused attempts has touched the password.
    EXPECT_TRUE(opens("pat@example.com", "better-2"));
}

TEST_F(EmbeddedAccountMailTest, ASignUpsCheckMailCarriesACodeThatVerifiesTheAddress) {
    // Leaves the new account signed in, which the next request needs: sendEmailVerification takes
    // no address and writes to the current user.
    auth().createUserWithEmail("lee@example.com", "secret1", [](auto, auto) {});
    settle();
    ASSERT_EQ(answer([](auto done) { auth().sendEmailVerification(done); }), 0);
    auto mail = ParsedMail::read(MailOutbox::messages().back());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->to, "lee@example.com");
    EXPECT_EQ(mail->subject, "Verify your email for Drivlo");
    const std::string code = mailedCode();
    ASSERT_FALSE(code.empty());
    EXPECT_THAT(mail->body, HasSubstr("drivlo verify-email " + code));
    // A code is good only for what it was sent for. This refusal must not use it up either, as it
    // is applied further down.
    EXPECT_EQ(confirm(code, "better-2"), FIRAuthErrorCodeInvalidActionCode) << "it resets no password";

    // Checked without being used: what it is for and whom it was sent to.
    std::optional<FIRActionCodeInfo> info;
    auth().checkActionCode(code, [&](auto answer, auto) { info = answer; });
    settle();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->operation, "VERIFY_EMAIL");
    EXPECT_EQ(info->email, "lee@example.com");
    ASSERT_EQ(reset("pat@example.com"), 0);
    auth().checkActionCode(mailedCode(), [&](auto answer, auto) { info = answer; });
    settle();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->operation, "PASSWORD_RESET");
    EXPECT_EQ(info->email, "pat@example.com");
    long checked = -1;
    auth().checkActionCode("ABCD-EFGH-JKMN-PQRS", [&](auto, auto error) { checked = error ? error->code() : 0; });
    settle();
    EXPECT_EQ(checked, FIRAuthErrorCodeInvalidActionCode);

    // Still false after the checks above, so looking a code up does not apply it. It then works
    // exactly once, and the user is reloaded before the flag is expected to be set.
    EXPECT_FALSE(auth().currentUser()->isEmailVerified);
    EXPECT_EQ(answer([&](auto done) { auth().applyActionCode(code, done); }), 0);
    EXPECT_EQ(answer([&](auto done) { auth().applyActionCode(code, done); }), FIRAuthErrorCodeInvalidActionCode);
    EXPECT_EQ(answer([](auto done) { auth().reloadUser(done); }), 0);
    EXPECT_TRUE(auth().currentUser()->isEmailVerified);
}

// The embedded services carry out a removal request as it lands.
TEST_F(EmbeddedAccountMailTest, ARemovalRequestTakesTheAccountAndEveryRecordOfItsUser) {
    FIRDatabase::resetDatabase();
    auth().signInWithEmail("pat@example.com", "secret1", [](auto, auto) {});
    settle();
    // A copy, because the account is about to be removed and the checks after that still need its
    // uid.
    const std::string uid = auth().currentUser()->uid;
    auto& db = FIRDatabase::database();
    EXPECT_TRUE(db.removesAccountsOnRequest());
    const nlohmann::json record = {{"name", "Pat"}};
    // Three records belong to the user, one of them for each branch a removal must clear. The last
    // two belong to somebody else or to nobody and have to survive it.
    db.updateChildValues({{"/user_records/" + uid, record},
                          {"/user_annual_mileage/" + uid + "/2024", record},
                          {"/user_monthly_mileage/" + uid + "/2024-Mar", record},
                          {"/user_records/someone-else", record},
                          {"/onboarding_config_table/x", "kept"}});
    long written = -1;
    // The request is an ordinary write under user_records_deleted, and it reports success like any
    // other. The entry itself is among the things gone afterwards, as the loop below checks that
    // branch too.
    db.updateChildValues({{"/user_records_deleted/" + uid, {{"email", "pat@example.com"}}}},
                         [&](std::shared_ptr<NSError> error) { written = error ? error->code() : 0; });
    FIRDatabase::database().waitUntilIdle();
    EXPECT_EQ(written, 0);

    for (const char* branch : {"user_records", "user_annual_mileage", "user_monthly_mileage", "user_records_deleted"})
        EXPECT_FALSE(db.valueAtPath(std::string(branch) + "/" + uid)) << branch;
    EXPECT_EQ(db.valueAtPath("user_records/someone-else"), record);
    EXPECT_EQ(db.valueAtPath("onboarding_config_table/x"), nlohmann::json("kept"));
    EXPECT_THAT(accountsFile(), Not(HasSubstr("pat@example.com")));
    EXPECT_THAT(accountsFile(), Not(HasSubstr(uid)));

    // A write that was on its way finds the user gone.
    db.updateChildValues({{"/user_records/" + uid, record}},
                         [&](std::shared_ptr<NSError> error) { written = error ? error->code() : 0; });
    FIRDatabase::database().waitUntilIdle();
    EXPECT_EQ(written, FIRDatabaseErrorPermissionDenied);
    EXPECT_FALSE(db.valueAtPath("user_records/" + uid));

    auth().signOut();
    EXPECT_FALSE(opens("pat@example.com", "secret1"));
    EXPECT_EQ(reset("pat@example.com"), FIRAuthErrorCodeUserNotFound);
    long created = -1;
    // The address can be used again at once, but the account gets a uid of its own and so is not
    // tied to the records of the old one.
    auth().createUserWithEmail("pat@example.com", "fresh-1",
                               [&](auto, auto error) { created = error ? error->code() : 0; });
    settle();
    EXPECT_EQ(created, 0) << "the address is free for a new account";
    EXPECT_NE(auth().currentUser()->uid, uid);

    // Read again from its file, the database still holds nothing of the removed user.
    LocalDatabaseBackend stored;
    EXPECT_FALSE(stored.valueAtPath("user_records/" + uid));
    // Shows that the file was really read: in an empty database the check above would pass as
    // well.
    EXPECT_EQ(stored.valueAtPath("user_records/someone-else"), record);
}
}  // namespace
