/*
 * Exercises joining and leaving the mailing list over HTTP against a loopback server, checking
 * both the answer a caller gets and the JSON that was posted. SetUp configures the list through
 * environment variables that point at the server; a test then scripts a reply for a path, makes
 * the call, lets the kit and the main run loop finish, and reads the recorded requests. When
 * subscribing, a refused or unreadable reply gives a plain false, while a transport or
 * configuration failure also carries an error object.
 */
#include <gtest/gtest.h>

#include "account/services/MailChimp.h"
#include "platform/net/MailingListKit.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {
class MailingListTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The literal {dc} stays in the address for the kit to fill from the part of the key after
        // the hyphen: a key ending in -us9 gives /3.0/us9/lists/subscribe.
        setenv("DRIVLO_MAILING_LIST_URL", (server_.baseURL() + "/3.0/{dc}").c_str(), 1);
        setenv("DRIVLO_MAILING_LIST_KEY", "0123456789abcdef0123456789abcdef-us9", 1);
        setenv("DRIVLO_MAILING_LIST_ID", "a1b2c3d4e5", 1);
    }
    // success starts as true, so a callback that never ran cannot pass for a reported failure;
    // answered tells the two apart where success is expected.
    struct Outcome {
        bool success = true;
        std::shared_ptr<NSError> error;
        bool answered = false;
    };
    static Outcome subscribe(UserEmailSubscription& s, const std::string& email, const std::string& name = "Pat") {
        Outcome o;
        // The callback writes to a local by reference, so the request and then its main-loop
        // delivery must both be finished before the function returns.
        s.subscribe(name, email, [&](bool ok, std::shared_ptr<NSError> e) { o = {ok, e, true}; });
        MailingListKit::sharedKit().waitUntilIdle();
        RunLoop::main().runUntilIdle();
        return o;
    }
    nlohmann::json lastBody() const { return nlohmann::json::parse(server_.requests().back().body); }
    LoopbackServer server_;
};

TEST_F(MailingListTest, RepliesDecideSuccess) {
    const std::string path = "/3.0/us9/lists/subscribe";
    // A status of 200 is not enough: the reply must be JSON with a text email, so both the bare
    // text and the number 42 count as failures.
    struct Case {
        int status;
        const char* body;
        bool success;
    } cases[] = {
        {200, R"({"email":"pat@example.com","euid":"1","leid":"2"})", true},
        {500, R"({"status":"error","code":-100,"error":"Invalid Email"})", false},
        {200, "not json", false},
        {200, R"({"email":42})", false},
    };
    for (const auto& c : cases) {
        server_.reply(path, c.status, c.body);
        UserEmailSubscription s;
        auto o = subscribe(s, "pat@example.com");
        EXPECT_TRUE(o.answered);
        EXPECT_EQ(o.success, c.success) << c.body;
        EXPECT_EQ(o.error, nullptr) << "a reply arrived: no error object";
    }
    auto body = lastBody();
    EXPECT_EQ(server_.requests().back().path, path) << "the data centre comes from the key";
    EXPECT_EQ(body["apikey"], "0123456789abcdef0123456789abcdef-us9");
    EXPECT_EQ(body["id"], "a1b2c3d4e5");
    // Both flags travel as the texts "false" and "true"; a JSON boolean would not compare equal.
    // The unsubscribe body's send_goodbye, by contrast, is a real boolean.
    EXPECT_EQ(body["double_optin"], "false");
    EXPECT_EQ(body["update_existing"], "true");
    EXPECT_EQ(body["email"], nlohmann::json({{"email", "pat@example.com"}}));
    EXPECT_EQ(body["merge_vars"]["FNAME"], "Pat");

    server_.stop();
    UserEmailSubscription s;
    auto o = subscribe(s, "pat@example.com");
    EXPECT_FALSE(o.success);
    EXPECT_NE(o.error, nullptr) << "a transport failure carries its error";
}

TEST_F(MailingListTest, AnEmptyAddressSendsNothing) {
    UserEmailSubscription s;
    auto o = subscribe(s, "");
    EXPECT_TRUE(o.answered);
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.error, nullptr);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(MailingListTest, MergeFieldsGoOutWithTheNextSubscription) {
    server_.reply("/3.0/us9/lists/subscribe", 200, R"({"email":"pat@example.com"})");
    UserEmailSubscription first;
    first.emailSubs(false);
    subscribe(first, "pat@example.com");
    auto firstBody = lastBody();
    EXPECT_EQ(firstBody["merge_vars"]["MMERGE2"], "No");
    EXPECT_EQ(firstBody["merge_vars"]["MMERGE3"], "15/Mar/2024 08:00:00");
    subscribe(first, "pat@example.com");
    EXPECT_EQ(lastBody()["merge_vars"]["MMERGE3"], "15/Mar/2024 08:00:00") << "one object, one date";

    // 61 seconds take the clock from 08:00:00 to 08:01:01, so a date carried over from the first
    // object would differ in both minutes and seconds.
    RunLoop::main().advance(61);
    UserEmailSubscription second;
    UserProfileData profile;
    profile.total_miles_ = "17.00";
    profile.current_month_ = "Mar 2024";
    second.addMileages(profile);
    subscribe(second, "pat@example.com");
    auto body = lastBody();
    EXPECT_EQ(body["merge_vars"]["MMERGE3"], "15/Mar/2024 08:01:01");
    EXPECT_EQ(body["merge_vars"]["MMERGE4"], "17.00");
    EXPECT_EQ(body["merge_vars"]["MMERGE5"], "Mar 2024");
    // emailSubs was called on the first object only; merge fields belong to one object and do not
    // pass through the shared kit to the next.
    EXPECT_FALSE(body["merge_vars"].contains("MMERGE2"));
}

// Nothing is sent to an address the configuration does not complete.
TEST_F(MailingListTest, WithoutConfigurationTheCallFailsAtOnce) {
    struct Case {
        const char* name;
        const char* key;  // nullptr: none
    } cases[] = {
        {"no key", nullptr},
        {"a key that names no data centre for {dc}", "0123456789abcdef0123456789abcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key) setenv("DRIVLO_MAILING_LIST_KEY", c.key, 1);
        else unsetenv("DRIVLO_MAILING_LIST_KEY");
        // Dropped after the environment changes, so the next sharedKit() starts under the key of
        // this case rather than the one before.
        MailingListKit::resetSharedKit();
        UserEmailSubscription s;
        auto o = subscribe(s, "pat@example.com");
        EXPECT_FALSE(o.success);
        ASSERT_NE(o.error, nullptr);
        EXPECT_TRUE(server_.requests().empty());
    }
}
}  // namespace

namespace {
TEST_F(MailingListTest, AnUnsubscribeLeavesTheListAndANonMemberIsNoFailure) {
    const std::string path = "/3.0/us9/lists/unsubscribe";
    // Codes 215 and 232 mean the address is not on the list, which is the state the caller asked
    // for, so they succeed despite status 500. Otherwise complete must be the boolean true: the
    // text "yes" fails.
    struct Case {
        int status;
        const char* body;
        bool success;
    } cases[] = {
        {200, R"({"complete":true})", true},
        {500, R"({"status":"error","code":215,"name":"List_NotSubscribed","error":"not subscribed"})", true},
        {500, R"({"status":"error","code":232,"name":"Email_NotExists","error":"no such address"})", true},
        {500, R"({"status":"error","code":-100,"name":"ValidationError","error":"Invalid Email"})", false},
        {200, R"({"complete":false})", false},
        {200, R"({"complete":"yes","name":7})", false},
        {200, "not json", false},
    };
    for (const auto& c : cases) {
        server_.reply(path, c.status, c.body);
        UserEmailSubscription s;
        Outcome o;
        s.unsubscribe("pat@example.com", [&](bool ok, std::shared_ptr<NSError> e) { o = {ok, e, true}; });
        MailingListKit::sharedKit().waitUntilIdle();
        RunLoop::main().runUntilIdle();
        EXPECT_TRUE(o.answered);
        EXPECT_EQ(o.success, c.success) << c.body;
    }
    auto body = lastBody();
    EXPECT_EQ(server_.requests().back().path, path);
    EXPECT_EQ(body["id"], "a1b2c3d4e5");
    EXPECT_EQ(body["email"], nlohmann::json({{"email", "pat@example.com"}}));
    EXPECT_EQ(body["send_goodbye"], false);
    EXPECT_FALSE(body.contains("merge_vars")) << "nothing about the member is sent or changed";

    UserEmailSubscription s;
    Outcome o;
    // No wait for the kit here: the answer needs only a main-loop turn, and the request count
    // stays at the seven from the table.
    s.unsubscribe("", [&](bool ok, std::shared_ptr<NSError> e) { o = {ok, e, true}; });
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(o.answered);
    EXPECT_FALSE(o.success);
    EXPECT_EQ(server_.requests().size(), std::size(cases)) << "an empty address sends nothing";
}
}  // namespace
