/*
 * Covers the services that read and write a user's record: trip counters, full writes, reads,
 * removal requests, sample figures and child observers. A typical test signs a user in directly,
 * plants a record, calls a service, and runs settle() before looking at the stored keys, because
 * answers and writes come on later turns. The services share one in-memory profile,
 * UserProfileData::instance(), so several tests check that its values neither overwrite the record
 * nor pass from one account to the next.
 */
#include <gtest/gtest.h>

#include "account/profile/UserProfileSettings.h"
#include "account/services/DrivlosTester.h"
#include "account/services/MileageUsageData.h"
#include "account/services/ZVFIRUserProfileCallbacks.h"
#include "account/services/ZVFIRUserProfileTable.h"
#include "platform/cloud/LocalDatabaseBackend.h"
#include "platform/cloud/RestDatabaseBackend.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/LoopbackEventStream.h"

namespace {
class ProfileServicesTest : public AccountTest {
protected:
    static void signInAs(const std::string& uid, const std::string& email) {
        FIRAuth::auth().setCurrentUser(std::make_shared<FIRUser>(FIRUser{uid, email, "", true}));
    }
    // Replaces the whole record at that path, so keys left out here are absent afterwards.
    static void storeRecord(const std::string& uid, nlohmann::json record) {
        FIRDatabase::database().updateChildValues({{"/user_records/" + uid, record}});
    }
    // "<missing>" stands for an absent key and also for a value that is not text; a stored empty
    // text comes back as "", so the two can be told apart.
    static std::string stored(const std::string& uid, const std::string& key) {
        auto v = FIRDatabase::database().valueAtPath("user_records/" + uid + "/" + key);
        return v && v->is_string() ? v->get<std::string>() : "<missing>";
    }
};

TEST_F(ProfileServicesTest, ATripCountWritesOnlyItsOwnKey) {
    signInAs("uid-7", "pat@example.com");
    storeRecord("uid-7", {{"name", "Pat"}, {"user_type_business", "4"}, {"total_miles", "99.00"}});
    // The profile in memory is still empty: nothing was read since start-up.
    MileageUsageData usage;
    // The five calls run without a settle between them, so the second Business must build on the
    // first: 4, 5, 6. Charity starts from an absent key and becomes 1; Commute and the empty type
    // must not fall into the personal count.
    for (auto type : {"Business", "Business", "Charity", "Commute", ""}) usage.updateUserTypeCount(type);
    settle();
    EXPECT_EQ(stored("uid-7", "user_type_business"), "6");
    EXPECT_EQ(stored("uid-7", "user_type_charity"), "1");
    EXPECT_EQ(stored("uid-7", "name"), "Pat");
    EXPECT_EQ(stored("uid-7", "total_miles"), "99.00");
    EXPECT_EQ(stored("uid-7", "user_type_personal"), "<missing>");
}

TEST_F(ProfileServicesTest, OneAccountsCountsNeverReachAnothersRecord) {
    signInAs("uid-7", "pat@example.com");
    storeRecord("uid-7", {{"name", "Pat"}, {"user_type_business", "4"}});
    MileageUsageData().updateUserTypeCount("Business");
    settle();
    // The business count of 5 was just in use for uid-7; after the sign-out it must not travel
    // with uid-8's next write.
    ZVFIRAuthentication::signoutWithCompletion({});
    signInAs("uid-8", "sam@example.com");
    storeRecord("uid-8", {{"name", "Sam"}, {"user_type_medical", "1"}});
    MileageUsageData().updateUserTypeCount("Medical");
    settle();
    EXPECT_EQ(stored("uid-8", "user_type_medical"), "2");
    EXPECT_EQ(stored("uid-8", "user_type_business"), "<missing>");
    EXPECT_EQ(stored("uid-8", "name"), "Sam");
    EXPECT_EQ(stored("uid-7", "user_type_business"), "5");
}

TEST_F(ProfileServicesTest, ACounterThatIsNotANumberStartsAgainFromZero) {
    signInAs("uid-7", "pat@example.com");
    storeRecord("uid-7", {{"user_type_medical", "lots"}});
    // "lots" counts as 0, and 0 + 1 is stored as "1".
    MileageUsageData().updateUserTypeCount("Medical");
    settle();
    EXPECT_EQ(stored("uid-7", "user_type_medical"), "1");
}

TEST_F(ProfileServicesTest, AWrittenRecordLeavesOutZeroCountsAndKeepsEmptyTexts) {
    signInAs("uid-7", "pat@example.com");
    auto profile = UserProfileData::instance();
    profile->user_type_business_ = "0";
    profile->user_type_medical_ = "3";
    profile->address_ = "";
    std::optional<bool> landed;
    ZVFIRUserProfileTable::instance().update_user_record(profile, [&](bool ok) { landed = ok; });
    settle();
    EXPECT_EQ(landed, true);
    EXPECT_EQ(stored("uid-7", "user_type_business"), "<missing>");
    EXPECT_EQ(stored("uid-7", "user_type_medical"), "3");
    EXPECT_EQ(stored("uid-7", "address"), "");
    EXPECT_EQ(stored("uid-7", "uid"), "uid-7");
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().objectForKey("kUserProfileSettings"));
}

TEST_F(ProfileServicesTest, ReadingTheRecordAnswersOnALaterTurnWithTheSharedProfile) {
    signInAs("uid-7", "pat@example.com");
    storeRecord("uid-7", {{"name", "Pat"}, {"user_type_business", "4"}});
    int calls = 0;
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(
        [&](bool found, std::shared_ptr<UserProfileData> profile) {
            ++calls;
            EXPECT_TRUE(found);
            // Compares pointers: the answer hands out the one shared object, not a copy, so a
            // later read changes what the caller holds.
            EXPECT_EQ(profile, UserProfileData::instance());
            EXPECT_EQ(profile->user_type_business_, "4");
            EXPECT_FALSE(profile->isNull);
        });
    EXPECT_EQ(calls, 0) << "never inside the call";
    settle();
    EXPECT_EQ(calls, 1);
}

TEST_F(ProfileServicesTest, NobodySignedInOrACancelledReadNeverAnswers) {
    int calls = 0;
    int failures = 0;
    auto count = [&](bool, std::shared_ptr<UserProfileData>) { ++calls; };
    // Without a user the completion is not called at all, not even with false, so a caller must
    // not wait on it.
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(count);
    settle();
    signInAs("uid-7", "pat@example.com");
    FIRDatabase::database().failReadsWith("Permission denied");
    SystemLog::startCapture();
    // A refused read leaves the completion silent too; only the second callback reports it.
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion(count, [&](const std::string&) { ++failures; });
    settle();
    auto lines = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error Permission denied"), lines.end());
}

TEST_F(ProfileServicesTest, AMissingRecordMarksTheProfileNullAndDropsAnotherAccountsValues) {
    signInAs("uid-7", "pat@example.com");
    storeRecord("uid-7", {{"name", "Pat"}});
    // Loads Pat into the shared profile, so there is something to drop when uid-8 turns out to
    // have no record. An empty completion is accepted.
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion({});
    settle();
    signInAs("uid-8", "sam@example.com");
    // The checks sit inside the completion; without this flag they would be skipped unnoticed if
    // it never ran.
    bool answered = false;
    ZVFIRUserProfileCallbacks::instance().getUserRecordWithCompletion([&](bool, std::shared_ptr<UserProfileData> p) {
        answered = true;
        EXPECT_TRUE(p->isNull);
        EXPECT_EQ(p->name_, "");
    });
    settle();
    EXPECT_TRUE(answered);
}

TEST_F(ProfileServicesTest, ARemovalRequestReportsWhatHappened) {
    // The request as the hosted service files it (the embedded one carries it out at once).
    FIRDatabase::useBackend(std::make_unique<LocalDatabaseBackend>(home() / "filed.json"));
    EXPECT_FALSE(ZVFIRUserProfileTable::instance().removalIsImmediate());
    std::vector<bool> answers;
    auto record = [&](bool ok) { answers.push_back(ok); };
    // Nobody is signed in yet: the answer is false and no request is filed.
    ZVFIRUserProfileTable::instance().delete_user_record(UserProfileData::instance(), record);
    settle();
    EXPECT_FALSE(FIRDatabase::database().valueAtPath("user_records_deleted"));

    signInAs("uid-7", "pat@example.com");
    auto profile = std::make_shared<UserProfileData>();  // nothing read: every field missing
    profile->total_miles_ = "12.00";
    ZVFIRUserProfileTable::instance().delete_user_record(profile, record);
    settle();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    auto request = FIRDatabase::database().valueAtPath("user_records_deleted/uid-7");
    ASSERT_TRUE(request);
    // The creation date, which the profile lacks, is filed as an empty text, but the email is
    // taken from the signed-in user and the request date from the clock.
    EXPECT_EQ((*request)["created_date"], "");
    EXPECT_EQ((*request)["email"], "pat@example.com");
    EXPECT_EQ((*request)["total_miles"], "12.00");
    EXPECT_EQ((*request)["delete_request_date"], "2024-03-15 08:00:00.000");
}
// The developer's routine writes its sample figures into the signed-in user's
// record and keeps the rest of it; it is no usage sync, so the next real one
// is not put off.
TEST_F(ProfileServicesTest, TheDevelopersTestWritesTheSampleFiguresIntoTheRecord) {
    DrivlosTester().test();
    settle();
    EXPECT_FALSE(FIRDatabase::database().valueAtPath("user_records")) << "nobody is signed in";

    signInAs("uid-7", "pat@example.com");
    // total_miles must change from 9.00 to 4650.00, while the medical count has no sample figure
    // and must stay. The record has no email, so the one expected below comes from the signed-in
    // user.
    storeRecord("uid-7", {{"uid", "uid-7"}, {"name", "Pat"}, {"user_type_medical", "3"}, {"total_miles", "9.00"}});
    settle();
    DrivlosTester().test();
    settle();
    const std::pair<const char*, const char*> expected[] = {
        {"current_month", "Oct 2017"},       {"current_year", "2017"},
        {"current_year_miles", "1250.00"},   {"deduction_current_year", "671.25"},
        {"current_month_miles", "140.00"},   {"deduction_current_month", "75.18"},
        {"total_miles", "4650.00"},          {"deduction_total", "1819.00"},
        {"name", "Pat"},                     {"user_type_medical", "3"},
        {"email", "pat@example.com"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(stored("uid-7", key), value) << key;
    EXPECT_FALSE(UserProfileSettings::getLastSentDate());
}

// The profile reader's child observers, on the embedded database and on the
// hosted one's event stream: a child that goes takes its key out of
// fireDict_; one that comes changes nothing there.
TEST_F(ProfileServicesTest, TheRemovedChildObserverDropsTheChildsKeyFromTheDictionary) {
    struct Backend {
        const char* name;
        bool hosted;
    };
    for (const auto& backend : {Backend{"embedded", false}, Backend{"hosted", true}}) {
        SCOPED_TRACE(backend.name);
        LoopbackEventStream server;
        if (backend.hosted) {
            FIRDatabase::useBackend(std::make_unique<RestDatabaseBackend>(server.baseURL()));
        } else {
            FIRDatabase::resetDatabase();
            storeRecord("uid-1", {{"name", "One"}});
            storeRecord("uid-2", {{"name", "Two"}});
        }
        auto& callbacks = ZVFIRUserProfileCallbacks::instance();
        // uid-9 exists in neither database, so its survival shows that only the removed child's
        // key goes. Over the round, uid-3 arrives without being entered, uid-2 goes, and uid-1 and
        // uid-9 remain.
        callbacks.fireDict_ = {{"uid-1", "One"}, {"uid-2", "Two"}, {"uid-9", "Nine"}};
        const auto added = callbacks.observeChildAdded("user_records");
        const auto removed = callbacks.observeChildRemoved("user_records");
        auto keys = [&] {
            std::vector<std::string> k;
            for (const auto& [key, value] : callbacks.fireDict_) k.push_back(key);
            return k;
        };
        if (backend.hosted) {
            // One stream per observer; both must be open before anything is sent, or an event
            // could be missed.
            ASSERT_TRUE(server.waitForStreams(2));
            // The put at the root is the first snapshot; the patch then adds uid-3, and the null
            // in the next patch removes uid-2.
            server.send("put", R"({"path":"/","data":{"uid-1":{"name":"One"},"uid-2":{"name":"Two"}}})");
            server.send("patch", R"({"path":"/","data":{"uid-3":{"name":"Three"}}})");
            server.send("patch", R"({"path":"/","data":{"uid-2":null}})");
            // Reaching two keys is the signal: had uid-3 been entered, the count would go to four
            // and back to three, and the wait would fail.
            ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return keys().size() == 2; }));
        } else {
            settle();
            EXPECT_EQ(keys().size(), 3u) << "the children there now are only added";
            storeRecord("uid-3", {{"name", "Three"}});
            FIRDatabase::database().updateChildValues({{"/user_records/uid-2", nullptr}});
            settle();
        }
        EXPECT_EQ(keys(), (std::vector<std::string>{"uid-1", "uid-9"}));
        // The callbacks object is shared between rounds, so its observers and dictionary entries
        // must be cleared before the next backend takes over.
        FIRDatabase::database().removeObserverWithHandle(added);
        FIRDatabase::database().removeObserverWithHandle(removed);
        callbacks.fireDict_.clear();
        FIRDatabase::resetDatabase();  // ends the streams before their server goes
    }
}

}  // namespace
