/*
 * Checks the sign-in form's rules as plain functions over texts, and then the order in which a new
 * account joins the mailing list. The edit and button rules judge the text as it will stand after
 * the keystroke, so callers have to pass that text and not the one still in the field. The last
 * test signs up through the authentication service and counts the requests that reach a local
 * server.
 */
#include <gtest/gtest.h>

#include "account/services/MailChimp.h"
#include "account/services/SignInFormRules.h"
#include "platform/net/MailingListKit.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {
using namespace SignInFormRules;

class SignInFormRulesTest : public DrivloTest {};

TEST_F(SignInFormRulesTest, TheNameRefusesPunctuationOnly) {
    for (std::string c : {"!", "~", "`", "@", "#", "$", "%", "^", "&", "*", "+", "(", ")", ";", ":", "=", "{", "}", "[",
                          "]", ",", ".", "<", ">", "?", "\\", "/", "\"", "'"})
        EXPECT_FALSE(nameAcceptsInsertion(c)) << c;
    // The é takes two bytes in UTF-8, so a rule that refused every byte outside ASCII would fail
    // here.
    for (std::string ok : {"a", "Z", "7", " ", "-", "_", "é", "Anne-Marie 2"}) EXPECT_TRUE(nameAcceptsInsertion(ok)) << ok;
}

TEST_F(SignInFormRulesTest, PasswordEditsKeepTheEndsAndTheLength) {
    // The limit is 64 characters: growing from 63 to 64 passes, from 64 to 65 does not. A space is
    // refused at either end of the proposed text.
    struct Case {
        std::string current, proposed;
        bool accepted;
    } cases[] = {
        {"", "a", true},
        {"abc", "abc ", false},  // a space at the end
        {"abc", " abc", false},  // and at the start
        {"ab", "ab c", true},    // inside is fine
        {std::string(63, 'x'), std::string(64, 'x'), true},
        {std::string(64, 'x'), std::string(65, 'x'), false},
        {"abc", "ab", true},  // deleting
    };
    for (const auto& c : cases) EXPECT_EQ(passwordAcceptsEdit(c.current, c.proposed), c.accepted) << "[" << c.proposed << "]";
}

TEST_F(SignInFormRulesTest, TheMainButtonFollowsTheTextAfterTheEdit) {
    // Name and e-mail filled: the first password character enables the button at once.
    EXPECT_TRUE(mainButtonEnabled(true, "Pat", "pat@example.com", "s"));
    // A field just emptied disables it.
    EXPECT_FALSE(mainButtonEnabled(true, "Pat", "pat@example.com", ""));
    EXPECT_FALSE(mainButtonEnabled(true, "", "pat@example.com", "secret1"));
    EXPECT_TRUE(mainButtonEnabled(false, "", "pat@example.com", "secret1")) << "sign-in has no name";
}

TEST_F(SignInFormRulesTest, ANewPasswordGoesOutOnlyWhenConfirmedAndChecked) {
    EXPECT_TRUE(canChangePassword(true, "secret2", "secret2"));
    EXPECT_FALSE(canChangePassword(true, "secret2", "secret3"));
    EXPECT_FALSE(canChangePassword(false, "secret2", "secret2"));
    // The texts match and the current password is checked, so the five characters of "short" are
    // what refuses it.
    EXPECT_FALSE(canChangePassword(true, "short", "short"));
}

TEST_F(SignInFormRulesTest, ABlankProfileNameIsRefused) {
    EXPECT_EQ(acceptedProfileName("  Pat Lee "), "Pat Lee");
    EXPECT_EQ(acceptedProfileName(""), std::nullopt);
    EXPECT_EQ(acceptedProfileName("   "), std::nullopt);
    // These bytes are two no-break spaces in UTF-8, so trimming has to cover more than the ASCII
    // space.
    EXPECT_EQ(acceptedProfileName("\xC2\xA0\xC2\xA0"), std::nullopt);
}

TEST_F(AccountTest, ANewAccountJoinsTheListOnlyAfterItsSignUpSucceeded) {
    LoopbackServer list;
    list.reply("/lists/subscribe", 200, R"({"email":"pat@example.com"})");
    setenv("DRIVLO_MAILING_LIST_URL", list.baseURL().c_str(), 1);
    setenv("DRIVLO_MAILING_LIST_KEY", "0123456789abcdef0123456789abcdef-us9", 1);
    auto subscription = std::make_shared<UserEmailSubscription>();
    auto signUpThenSubscribe = [&](const std::string& email, const std::string& password) {
        // The callback holds its own reference to the subscription, because the answer arrives
        // after createUser has returned.
        auth_->createUser(email, password, [subscription](bool ok) {
            if (ok) subscription->subscribeNewAccount("Pat", {});
        });
        // The sign-up answer has to arrive before there is a request for the kit to wait for; the
        // second settle delivers that request's result.
        settle();
        MailingListKit::sharedKit().waitUntilIdle();
        settle();
    };
    signUpThenSubscribe("pat@example.com", "abc");  // too weak: no account, so no subscription
    EXPECT_TRUE(list.requests().empty());
    signUpThenSubscribe("Pat@Example.com", "secret1");
    ASSERT_EQ(list.requests().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(list.requests()[0].body)["email"]["email"], "Pat@Example.com");
}
}  // namespace
