#include <gtest/gtest.h>

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/IdentityToolkitAuthBackend.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

namespace {
class IdentityRestTest : public DrivloTest {
protected:
    void use(const std::string& base) {
        FIRAuth::useBackend(std::make_unique<IdentityToolkitAuthBackend>(base + "/identitytoolkit.googleapis.com",
                                                                         base + "/securetoken.googleapis.com", "key-1"));
    }
    static long signInError(const std::string& email = "pat@example.com") {
        long code = 0;
        FIRAuth::auth().signInWithEmail(email, "secret1", [&](std::shared_ptr<FIRUser>, std::shared_ptr<NSError> e) {
            code = e ? e->code() : 0;
        });
        FIRAuth::auth().waitUntilIdle();
        return code;
    }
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
    for (const auto& c : cases) EXPECT_EQ(FIRAuthErrorCodeForMessage(c.message), c.code) << c.message;

    use(server_.baseURL());
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", 400,
                  R"({"error":{"code":400,"message":"USER_DISABLED","errors":[]}})");
    EXPECT_EQ(signInError(), FIRAuthErrorCodeUserDisabled);
    auto request = server_.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.rawQuery, "key=key-1");
    EXPECT_EQ(nlohmann::json::parse(request.body)["email"], "pat@example.com");
}

TEST_F(IdentityRestTest, NoReplyIsANetworkErrorAndABrokenOneAnInternalError) {
    use(server_.baseURL());
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", 500, "<html>down</html>", "text/html");
    EXPECT_EQ(signInError(), FIRAuthErrorCodeInternalError);
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", 200, "[]");
    EXPECT_EQ(signInError(), FIRAuthErrorCodeInternalError);
    server_.stop();
    EXPECT_EQ(signInError(), FIRAuthErrorCodeNetworkError);
}

TEST_F(IdentityRestTest, AnExpiredTokenIsRefreshedOnceForEveryoneWaiting) {
    use(server_.baseURL());
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", 200,
                  R"({"localId":"u1","email":"pat@example.com","idToken":"id-1","refreshToken":"r-1","expiresIn":"3600"})");
    server_.reply("/identitytoolkit.googleapis.com/v1/accounts:lookup", 200,
                  R"({"users":[{"localId":"u1","email":"pat@example.com","displayName":"Pat","emailVerified":true}]})");
    server_.reply("/securetoken.googleapis.com/v1/token", 200,
                  R"({"id_token":"id-2","refresh_token":"r-2","expires_in":"3600","user_id":"u1"})");
    EXPECT_EQ(signInError(), 0);
    ASSERT_NE(FIRAuth::auth().currentUser(), nullptr);
    FIRAuth::auth().reloadUser([](auto) {});
    FIRAuth::auth().waitUntilIdle();
    EXPECT_EQ(FIRAuth::auth().currentUser()->displayName, "Pat");
    EXPECT_TRUE(FIRAuth::auth().currentUser()->isEmailVerified);

    std::vector<std::string> tokens;
    FIRAuth::auth().getIDToken([&](const std::string& t, auto) { tokens.push_back(t); });
    clock().set(clock().now() + 3600);
    for (int i = 0; i < 3; ++i) FIRAuth::auth().getIDToken([&](const std::string& t, auto) { tokens.push_back(t); });
    FIRAuth::auth().waitUntilIdle();
    EXPECT_EQ(tokens, (std::vector<std::string>{"id-1", "id-2", "id-2", "id-2"}));
    int refreshes = 0;
    for (const auto& r : server_.requests())
        if (r.path == "/securetoken.googleapis.com/v1/token") {
            ++refreshes;
            EXPECT_EQ(r.body, "grant_type=refresh_token&refresh_token=r-1");
        }
    EXPECT_EQ(refreshes, 1);
}
}  // namespace
