/*
 * Checks the count of trips per type that saving keeps in the signed-in user's cloud record. The
 * count is made after save has returned, once the profile arrives, so the tests run the main loop
 * until idle before they expect it.
 */
#include <gtest/gtest.h>

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/RunLoop.h"
#include "tests/store/repository/RepositoryFixture.h"

namespace {
class TripTypeCountTest : public RepositoryTest {
protected:
    static void signIn() {
        // This uid is also part of the path cloudCount reads, so the two must change together.
        FIRAuth::auth().setCurrentUser(std::make_shared<FIRUser>(FIRUser{"uid-9", "sam@example.com", "Sam", true}));
    }
    static std::optional<std::string> cloudCount(const std::string& key) {
        // Counts are stored as text; a missing value and one that is not a string both give no
        // count.
        auto value = FIRDatabase::database().valueAtPath("user_records/uid-9/" + key);
        return value && value->is_string() ? std::optional<std::string>(value->get<std::string>()) : std::nullopt;
    }
};

TEST_F(TripTypeCountTest, SavingCountsTheTypeTheTripHasWhenTheProfileArrives) {
    signIn();
    // Starting from 4 tells adding to the stored count, which gives 5, from starting over, which
    // would give 1.
    FIRDatabase::database().updateChildValues({{"/user_records/uid-9", {{"user_type_charity", "4"}}}});
    auto trip = savedTrip(localTime(2024, 3, 14, 9), "Volunteering", "Business");
    EXPECT_FALSE(cloudCount("user_type_business")) << "the profile answers on a later turn";
    trip->tData_->mileageRate_ = "Charity";  // classified before the profile came back
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(cloudCount("user_type_charity"), "5");
    EXPECT_EQ(cloudCount("user_type_business"), std::nullopt) << "a count writes its own key only";
}

TEST_F(TripTypeCountTest, UpdatesAreNotCounted) {
    signIn();
    auto trip = savedTrip(localTime(2024, 3, 14, 9), "Once", "Medical");
    // Lets the count of the save finish first, so an extra one made by the update would show as 2.
    RunLoop::main().runUntilIdle();
    repo_->update(trip);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(cloudCount("user_type_medical"), "1");
}

TEST_F(TripTypeCountTest, WithNobodySignedInTheTripIsStoredAndNothingCounted) {
    auto trip = savedTrip(localTime(2024, 3, 14, 9), "Offline");
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(FIRDatabase::database().valueAtPath("user_records"));
    EXPECT_EQ(UserProfileData::instance()->user_type_business_, "");
    EXPECT_TRUE(repo_->get(trip->tData_->t_id_));
}
}  // namespace
