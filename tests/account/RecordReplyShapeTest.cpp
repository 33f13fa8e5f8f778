/*
 * Plants replies of wrong or partial shape at the signed-in user's record path and watches what
 * the account services make of them. A refused reply must reach the failure callback once and the
 * success callback not at all, and must leave the stored value and the profile in memory as they
 * were. A record that merely lacks some fields, or has an unknown one, must still be read. Both
 * tests set the current user first, because the uid decides which record is asked for.
 */
#include <gtest/gtest.h>

#include "account/services/MileageUsageData.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "tests/account/AccountFixture.h"

namespace {
// What the database answers for the user's record is outside input: a reply of
// another shape is an error, and nothing of it is written back.
TEST_F(AccountTest, AReplyThatIsNoRecordOfTheUserIsAnErrorAndWritesNothing) {
    // The last entry has a sound shape but carries uid-8 under uid-7's path, so checking the shape
    // alone is not enough.
    const nlohmann::json replies[] = {
        nlohmann::json::array({"created_date", "2020"}),
        "a text",
        42,
        {{"error", "quota exceeded"}},
        {{"name", "Pat"}, {"created_date", 1583020800}},
        {{"name", "Pat"}, {"email_subscription", {{"nested", "Yes"}}}},
        {{"uid", "uid-8"}, {"name", "Someone else"}, {"created_date", "Sunday, March 1, 2020"}},
    };
    FIRAuth::auth().setCurrentUser(std::make_shared<FIRUser>(FIRUser{"uid-7", "pat@example.com", "", true}));
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.dump());
        FIRDatabase::database().updateChildValues({{"/user_records/uid-7", reply}});
        // Both snapshots are taken after the reply is planted, so any later difference comes from
        // the reads below.
        const auto before = FIRDatabase::database().valueAtPath("user_records/uid-7");
        const auto profileBefore = UserProfileData::instance()->toRecord();
        int answers = 0;
        std::vector<std::string> failures;
        ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
            [&](bool, std::shared_ptr<UserProfileData>) { ++answers; },
            [&](const std::string& why) { failures.push_back(why); });
        // A trip's count and the last-seen refresh read the record and write it back.
        MileageUsageData().updateUserTypeCount("Business");
        MileageUsageData().lastSeenUsageData();
        settle();
        EXPECT_EQ(answers, 0);
        // The two MileageUsageData calls get no callback from here, so this one failure belongs to
        // the explicit read.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find("the user's record was not read"), std::string::npos) << failures[0];
        EXPECT_EQ(FIRDatabase::database().valueAtPath("user_records/uid-7"), before) << "nothing written";
        EXPECT_EQ(UserProfileData::instance()->toRecord(), profileBefore) << "the profile in memory unchanged";
    }
}

TEST_F(AccountTest, ARecordOfTheUserWithSomeFieldsIsRead) {
    FIRAuth::auth().setCurrentUser(std::make_shared<FIRUser>(FIRUser{"uid-7", "pat@example.com", "", true}));
    FIRDatabase::database().updateChildValues(
        {{"/user_records/uid-7", {{"uid", "uid-7"}, {"name", "Pat"}, {"unknown_later_field", 3}}}});
    int answers = 0;
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [&](bool, std::shared_ptr<UserProfileData> profile) {
            ++answers;
            EXPECT_EQ(profile->name_, "Pat");
        },
        [](const std::string& why) { ADD_FAILURE() << why; });
    settle();
    EXPECT_EQ(answers, 1);
}
}  // namespace
