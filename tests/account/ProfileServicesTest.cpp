#include <gtest/gtest.h>

#include "account/profile/MileageUsageData.h"
#include "account/profile/UserProfileData.h"
#include "account/profile/ZVFIRUserProfileCallbacks.h"
#include "account/profile/ZVFIRUserProfileTable.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/TestEnvironment.h"

namespace {
class ProfileServicesTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        UserProfileData::resetInstance();
    }
    void signIn() {
        FIRAuth::auth().setCurrentUser(std::make_shared<FIRUser>(FIRUser{"uid-7", "pat@example.com", "Pat", true}));
    }
    static std::string stored(const std::string& key) {
        auto v = FIRDatabase::database().valueAtPath("user_records/uid-7/" + key);
        return v ? v->get<std::string>() : "<missing>";
    }
};

TEST_F(ProfileServicesTest, TypeCountsGoUpOnlyForTheFourMileageTypes) {
    signIn();
    MileageUsageData usage;
    for (auto type : {"Business", "Business", "Charity", "Commute", ""}) usage.updateUserTypeCount(type);
    EXPECT_EQ(stored("user_type_business"), "2");
    EXPECT_EQ(stored("user_type_charity"), "1");
    EXPECT_EQ(stored("user_type_personal"), "0");
    EXPECT_EQ(stored("uid"), "uid-7");
    EXPECT_EQ(stored("email"), "pat@example.com");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().objectForKey("kUserProfileSettings"));
}

TEST_F(ProfileServicesTest, ACounterThatIsNotANumberStartsAgainFromZero) {
    signIn();
    UserProfileData::instance()->user_type_medical_ = "lots";
    MileageUsageData().updateUserTypeCount("Medical");
    EXPECT_EQ(stored("user_type_medical"), "1");
}

TEST_F(ProfileServicesTest, ReadingTheRecordAnswersOnALaterTurnWithTheSharedProfile) {
    signIn();
    FIRDatabase::database().updateChildValues({{"/user_records/uid-7", {{"name", "Pat"}, {"user_type_business", "4"}}}});
    int calls = 0;
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [&](bool found, std::shared_ptr<UserProfileData> profile) {
            ++calls;
            EXPECT_TRUE(found);
            EXPECT_EQ(profile, UserProfileData::instance());
            EXPECT_EQ(profile->user_type_business_, "4");
            EXPECT_FALSE(profile->isNull);
        });
    EXPECT_EQ(calls, 0) << "never inside the call";
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_F(ProfileServicesTest, NobodySignedInOrACancelledReadNeverAnswers) {
    int calls = 0;
    auto count = [&](bool, std::shared_ptr<UserProfileData>) { ++calls; };
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(count);
    RunLoop::main().runUntilIdle();
    signIn();
    FIRDatabase::database().failReadsWith("Permission denied");
    SystemLog::startCapture();
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(count);
    RunLoop::main().runUntilIdle();
    auto lines = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_EQ(calls, 0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error Permission denied"), lines.end());
}

TEST_F(ProfileServicesTest, AMissingRecordMarksTheProfileNull) {
    signIn();
    bool answered = false;
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [&](bool, std::shared_ptr<UserProfileData> p) { answered = true; EXPECT_TRUE(p->isNull); });
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(answered);
}
}  // namespace
