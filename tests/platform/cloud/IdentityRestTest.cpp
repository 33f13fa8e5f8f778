/*
 * Checks how the REST sign-in backend turns HTTP replies into sessions and error codes. Some tests
 * drive FIRAuth against a loopback server, from canned reply to callback. Others hand made-up
 * replies straight to the backend's static answer functions, which need no server. The test clock
 * decides when a token has expired, so lifetimes are checked without waiting.
 */
#include <gtest/gtest.h>

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/IdentityToolkitAuthBackend.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

namespace {
class IdentityRestTest : public DrivloTest {
protected:
    // Both services run on one loopback server: each host name becomes the first part of the path,
    // so replies and recorded requests are told apart by path alone. Call it before any sign-in of
    // the test.
    void use(const std::string& base) {
        FIRAuth::useBackend(std::make_unique<IdentityToolkitAuthBackend>(base + "/identitytoolkit.googleapis.com",
                                                                         base + "/securetoken.googleapis.com", "key-1"));
    }
    // Returns the error code of one sign-in, or 0 when the callback brings no error.
    static long signInError(const std::string& email = "pat@example.com") {
        long code = 0;
        FIRAuth::auth().signInWithEmail(email, "secret1", [&](std::shared_ptr<FIRUser>, std::shared_ptr<NSError> e) {
            code = e ? e->code() : 0;
        });
        // The callback writes to the local code by reference, so it must have run before this
        // function returns.
        FIRAuth::auth().waitUntilIdle();
        return code;
    }
    // GoogleTest builds a new fixture for each test, so the recorded requests start empty and can
    // be counted.
    LoopbackServer server_;
};

TEST_F(IdentityRestTest, TheServicesMessagesBecomeItsCodes) {
    struct Case {
        const char* message;
        long code;
    } cases[] = {
        {"INVALID_EMAIL", FIRAuthErrorCodeInvalidEmail},
        {"EMAIL_NOT_FOUND", FIRAuthErrorCodeUserNotFound},
        {"INVALID_PASSWORD", FIRAuthErrorCodeWrongPassword},
        {"INVALID_LOGIN_CREDENTIALS", FIRAuthErrorCodeWrongPassword},
        {"EMAIL_EXISTS", FIRAuthErrorCodeEmailAlreadyInUse},
        {"PASSWORD_LOGIN_DISABLED", FIRAuthErrorCodeOperationNotAllowed},
        {"USER_DISABLED", FIRAuthErrorCodeUserDisabled},
        {"WEAK_PASSWORD : Password should be at least 6 characters", FIRAuthErrorCodeWeakPassword},
        {"SOMETHING_NEW", FIRAuthErrorCodeInternalError},
    };
    // A message may carry an explanation after its code, as WEAK_PASSWORD does, and still has to
    // match. One that is not known, such as SOMETHING_NEW, falls back to the internal error.
    for (const auto& c : cases) EXPECT_EQ(FIRAuthErrorCodeForMessage(c.message), c.code) << c.message;

    use(server_.baseURL());
    // The HTTP status is 400 for many causes; the message inside the error object is what picks
    // USER_DISABLED here.
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", 400,
                  R"({"error":{"code":400,"message":"USER_DISABLED","errors":[]}})");
    EXPECT_EQ(signInError(), FIRAuthErrorCodeUserDisabled);
    auto request = server_.requests().back();
    EXPECT_EQ(request.method, "POST");
    // The key given to the backend in use() travels in the query, not in the JSON body.
    EXPECT_EQ(request.rawQuery, "key=key-1");
    EXPECT_EQ(nlohmann::json::parse(request.body)["email"], "pat@example.com");
}

// Separates a server that answers badly from one that does not answer. An HTML page with status
// 500 and a JSON array with status 200 both count as internal errors; only the stopped server
// gives the network error.
TEST_F(IdentityRestTest, NoReplyIsANetworkErrorAndABrokenOneAnInternalError) {
    use(server_.baseURL());
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", 500, "<html>down</html>", "text/html");
    EXPECT_EQ(signInError(), FIRAuthErrorCodeInternalError);
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", 200, "[]");
    EXPECT_EQ(signInError(), FIRAuthErrorCodeInternalError);
    server_.stop();
    EXPECT_EQ(signInError(), FIRAuthErrorCodeNetworkError);
}

// Signs in with id-1, lets it run out, then asks for a token three times before any answer is
// awaited. The three requests must share one refresh, because the service hands out a new refresh
// token, r-2, with its reply.
TEST_F(IdentityRestTest, AnExpiredTokenIsRefreshedOnceForEveryoneWaiting) {
    use(server_.baseURL());
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", 200,
                  R"({"localId":"u1","email":"pat@example.com","idToken":"id-1","refreshToken":"r-1","expiresIn":"3600"})");
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:lookup", 200,
                  R"({"users":[{"localId":"u1","email":"pat@example.com","displayName":"Pat","emailVerified":true}]})");
    server_.reply("/securetoken.googleapis.com/v1/token", 200,
                  R"({"id_token":"id-2","refresh_token":"r-2","expires_in":"3600","user_id":"u1"})");
    EXPECT_EQ(signInError(), 0);
    // Stops the test here if nobody is signed in, since the lines below dereference the user.
    ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    FIRAuth::auth().reloadUser([](auto) {});
    FIRAuth::auth().waitUntilIdle();
    EXPECT_EQ(FIRAuth::auth().currentUser()->displayName, "Pat");
    EXPECT_TRUE(FIRAuth::auth().currentUser()->isEmailVerified);

    std::vector<std::string> tokens;
    // Asked while id-1 is still valid, so it gets id-1 and causes no refresh.
    FIRAuth::auth().getIDToken([&](const std::string& t, auto) { tokens.push_back(t); });
    // The token was issued for 3600 seconds and the clock has not moved since, so this lands
    // exactly on its expiry, which already counts as expired.
    clock().set(clock().now() + 3600);
    for (int i = 0; i < 3; ++i) FIRAuth::auth().getIDToken([&](const std::string& t, auto) { tokens.push_back(t); });
    FIRAuth::auth().waitUntilIdle();
    // One token from before the expiry and three from after it, in the order they were asked for.
    EXPECT_EQ(tokens, (std::vector<std::string>{"id-1", "id-2", "id-2", "id-2"}));
    int refreshes = 0;
    for (const auto& r : server_.requests())
        if (r.path == "/securetoken.googleapis.com/v1/token") {
            ++refreshes;
            // The refresh uses the token from the sign-in, sent as a form rather than as JSON.
            EXPECT_EQ(r.body, "grant_type=refresh_token&refresh_token=r-1");
        }
    EXPECT_EQ(refreshes, 1);
}
}  // namespace

namespace {
// Builds a finished exchange with no transport error, so the answer functions judge only the
// status and the body.
CurlOutcome replyOf(long status, const std::string& body) { return {CurlReply{status, "", body, {}}, nullptr}; }
}  // namespace

// Replies of unexpected shape are answers, never exceptions: a field of another
// type counts as missing.
TEST_F(IdentityRestTest, FieldsOfAnotherTypeCountAsMissing) {
    using Backend = IdentityToolkitAuthBackend;
    // Only localId and idToken are usable here, and they are enough for a session; the other
    // fields fall back to empty or false.
    auto signIn = Backend::signInAnswerOf(replyOf(
        200, R"({"localId":"u1","idToken":"id-1","email":["pat"],"displayName":7,"emailVerified":"yes","refreshToken":null})"));
    ASSERT_TRUE(signIn.session);
    EXPECT_EQ(signIn.session->email, "");
    EXPECT_EQ(signIn.session->displayName, "");
    EXPECT_FALSE(signIn.session->emailVerified);
    EXPECT_EQ(signIn.session->refreshToken, "");

    struct Case {
        const char* name;
        IdentityToolkitAuthBackend::SessionAnswer answer;
        long code;
    } failures[] = {
        {"uid of another type", Backend::signInAnswerOf(replyOf(200, R"({"localId":5,"idToken":"id-1"})")), FIRAuthErrorCodeInternalError},
        {"message of another type", Backend::signInAnswerOf(replyOf(400, R"({"error":{"message":400}})")), FIRAuthErrorCodeInternalError},
        {"provider's message of another type", Backend::idpSignInAnswerOf(replyOf(200, R"({"errorMessage":5})")), FIRAuthErrorCodeInternalError},
        {"token of another type", Backend::refreshAnswerOf({}, replyOf(200, R"({"id_token":1})")), FIRAuthErrorCodeInternalError},
    };
    // A failure must carry an error and no session. Without a usable uid, or a usable token on a
    // refresh, there is nothing to build a session from, even with status 200.
    for (const auto& c : failures) {
        EXPECT_FALSE(c.answer.session) << c.name;
        ASSERT_NE(c.answer.error, nullptr) << c.name;
        EXPECT_EQ(c.answer.error->code(), c.code) << c.name;
    }

    FIRAuthSession session{"u1", "pat@example.com", "Pat", true, "id-1", "r-1", 0};
    // The two fields fall back differently: a null email keeps the one already in the session,
    // while the string "true" does not count as verified and turns the session's true into false.
    auto lookup = Backend::lookupAnswerOf(session, replyOf(200, R"({"users":[{"email":null,"emailVerified":"true"}]})"));
    ASSERT_TRUE(lookup.session);
    EXPECT_EQ(lookup.session->email, "pat@example.com");
    EXPECT_FALSE(lookup.session->emailVerified);
    // Each token is taken on its own: the object in place of idToken leaves id-1 standing, while
    // r-2 replaces r-1.
    auto update = Backend::updateAnswerOf(session, replyOf(200, R"({"idToken":{},"refreshToken":"r-2"})"));
    ASSERT_TRUE(update.session);
    EXPECT_EQ(update.session->idToken, "id-1");
    EXPECT_EQ(update.session->refreshToken, "r-2");
}

// A lifetime that is no finite, sensible number would never expire, and
// could not be kept in the credential store (JSON has no infinity).
TEST_F(IdentityRestTest, AnUnusableTokenLifetimeIsTakenAsAnHour) {
    // Covers infinity, a number beyond the range of a double, not-a-number, a negative one, and a
    // finite one of more than 3,000 years. Each gives now + 3600 instead of failing the refresh.
    for (const char* lifetime : {"inf", "1e999", "nan", "-5", "99999999999"}) {
        std::string body = std::string(R"({"id_token":"id-2","expires_in":")") + lifetime + "\"}";
        auto answer = IdentityToolkitAuthBackend::refreshAnswerOf({}, replyOf(200, body));
        ASSERT_TRUE(answer.session) << lifetime;
        EXPECT_EQ(answer.session->expiresAt, clock().now() + 3600) << lifetime;
    }
    // A sensible lifetime is taken as it is, in seconds: 120 gives now + 120, not the hour.
    auto answer = IdentityToolkitAuthBackend::refreshAnswerOf({}, replyOf(200, R"({"id_token":"id-2","expires_in":"120"})"));
    EXPECT_EQ(answer.session->expiresAt, clock().now() + 120);
}
