/*
 * Checks asking for permission to notify, with the user's answer scripted by the test. request()
 * asks, makes sure nothing is answered inside the call, then runs the main run loop to collect the
 * answer. The centre is shared and keeps its status, so the three requests in the test build on
 * one another.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "tests/support/TestEnvironment.h"

namespace {
struct Answer {
    bool granted;
    std::optional<std::string> error;
};

class UNAuthorizationTest : public DrivloTest {
protected:
    UNUserNotificationCenter& center = UNUserNotificationCenter::currentNotificationCenter();

    std::optional<Answer> request() {
        // Captured by reference, so the callback has to run before this function returns; emptying
        // the run loop sees to that. If no answer comes, the result stays empty.
        std::optional<Answer> answer;
        center.requestAuthorizationWithOptions(
            UNAuthorizationOptionAlert | UNAuthorizationOptionSound | UNAuthorizationOptionBadge,
            [&](bool granted, std::optional<std::string> error) { answer = Answer{granted, error}; });
        EXPECT_FALSE(answer) << "answered inside the call";
        RunLoop::main().runUntilIdle();
        return answer;
    }
};
}  // namespace

TEST_F(UNAuthorizationTest, AnswersOnALaterTurnAsTheTestScripts) {
    EXPECT_EQ(center.authorizationStatus(), UNAuthorizationStatus::notDetermined);

    auto granted = request();
    ASSERT_TRUE(granted);
    EXPECT_TRUE(granted->granted);
    EXPECT_FALSE(granted->error);
    EXPECT_EQ(center.authorizationStatus(), UNAuthorizationStatus::authorized);
    // The three options are combined into one mask of three bits, 4 + 2 + 1.
    EXPECT_EQ(center.requestedAuthorizationOptions(), 7u);

    center.setAuthorizationAnswerForTesting(false);
    auto refused = request();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->granted);
    // Being refused is an answer and not a failure, so it carries no error.
    EXPECT_FALSE(refused->error);
    EXPECT_EQ(center.authorizationStatus(), UNAuthorizationStatus::denied);

    // A failed request reports the error, grants nothing and keeps the earlier answer.
    center.setAuthorizationAnswerForTesting(true, "Notifications are not allowed for this application");
    auto failed = request();
    ASSERT_TRUE(failed);
    // The script said true along with the error, so the error overrides the answer.
    EXPECT_FALSE(failed->granted);
    EXPECT_EQ(failed->error, "Notifications are not allowed for this application");
    EXPECT_EQ(center.authorizationStatus(), UNAuthorizationStatus::denied);
}
