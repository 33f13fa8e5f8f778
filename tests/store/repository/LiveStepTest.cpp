#include <gtest/gtest.h>

#include "store/AppCentral.h"
#include "store/tables/PlaceDataTable.h"
#include "tests/store/repository/RepositoryFixture.h"
#include "tracking/rates/TripDistanceCalculator.h"

namespace {
// The live step keeps the rows it writes from one step to the next; what it
// stores must stay what a fresh lookup would write into.
class LiveStepTest : public RepositoryTest {
protected:
    std::shared_ptr<TripDataEx> recordedTrip() {
        auto trip = newTrip(localTime(2024, 3, 11, 8), "Recorded");
        trip->originPlaceData_ = place("Home", "40.7", "-74.0");
        trip->destinationPlaceData_ = place("", "40.7", "-74.0");
        repo_->save(trip);
        return trip;
    }
    // One step: the trip is `meters` long and its destination at that latitude.
    void step(const std::shared_ptr<TripDataEx>& trip, int minute, const char* meters, const char* latitude) {
        trip->tData_->endDate_ = localTime(2024, 3, 11, 8, minute);
        trip->tData_->meters_ = dec(meters);
        trip->destinationPlaceData_->latitude_ = dec(latitude);
        AppCentral::instance().setMeters(dec(meters).doubleValue());
        repo_->updateLiveStep(trip);
    }
};
}  // namespace

TEST_F(LiveStepTest, StepAfterStepTheStoredTripFollows) {
    auto trip = recordedTrip();
    const std::string id = trip->tData_->t_id_;
    struct Step {
        int minute;
        const char* meters;
        const char* latitude;
    };
    const Step steps[] = {{1, "120.5", "40.71"}, {2, "480", "40.72"}, {3, "910.25", "40.73"}};
    const char* previous = nullptr;
    for (const auto& s : steps) {
        step(trip, s.minute, s.meters, s.latitude);
        auto stored = TripDataDBInterface().get(id);
        ASSERT_TRUE(stored) << s.minute;
        EXPECT_EQ(stored->tData_->meters_, dec(s.meters)) << s.minute;
        EXPECT_EQ(stored->tData_->endDate_, localTime(2024, 3, 11, 8, s.minute)) << s.minute;
        EXPECT_EQ(stored->destinationPlaceData_->latitude_, dec(s.latitude)) << s.minute;
        EXPECT_EQ(repo_->get_andType(id, "second")->meters_, dec(s.meters)) << s.minute;
        if (previous) {
            EXPECT_EQ(repo_->get_andType(id, "first")->meters_, dec(previous)) << s.minute;
        }
        previous = s.meters;
    }
    EXPECT_EQ(rowsOf("PlaceDataRecord"), 2u);
    EXPECT_EQ(rowsOf("LiveTripRecord", "t_id", id), 2u);
}

TEST_F(LiveStepTest, ARowThatWentOrChangedIsLookedUpAgain) {
    auto trip = recordedTrip();
    const std::string id = trip->tData_->t_id_;
    step(trip, 1, "100", "40.71");

    // Another destination place for the trip: the step writes there, not into the old one.
    const std::string oldPlace = trip->tData_->dest_id_;
    auto moved = PlaceDataTable().insert(place("Shop", "41", "-73"));
    trip->tData_->dest_id_ = moved->p_id_;
    trip->destinationPlaceData_ = moved;
    step(trip, 2, "200", "41.5");
    EXPECT_EQ(PlaceDataTable().get(moved->p_id_)->latitude_, dec("41.5"));
    EXPECT_EQ(PlaceDataTable().get(oldPlace)->latitude_, dec("40.71"));
    EXPECT_EQ(TripDataDBInterface().get(id)->tData_->dest_id_, moved->p_id_);

    // The store closed and opened again (as a restore does): the rows are the reopened store's.
    delegate().closeStore();
    ASSERT_TRUE(delegate().reopenStore());
    step(trip, 3, "300", "41.6");
    EXPECT_EQ(TripDataDBInterface().get(id)->tData_->meters_, dec("300"));
    EXPECT_EQ(repo_->get_andType(id, "first")->meters_, dec("200"));

    // The trip removed through another repository: a step stores nothing.
    TripDataDBInterface().remove(TripDataDBInterface().get(id));
    const auto places = rowsOf("PlaceDataRecord");
    step(trip, 4, "400", "41.7");
    EXPECT_FALSE(TripDataDBInterface().get(id));
    EXPECT_EQ(rowsOf("PlaceDataRecord"), places);
    EXPECT_EQ(rowsOf("LiveTripRecord", "t_id", id), 0u);
}

// The trip screen hands over the summary it shows: the live rows take the live
// distance as they do with a summary of their own, and the screen's is left as it was.
TEST_F(LiveStepTest, AHandedSummaryMovesTheRowsOnAndIsLeftAsItWas) {
    auto trip = recordedTrip();
    const std::string id = trip->tData_->t_id_;
    step(trip, 1, "100", "40.71");
    trip->tData_->meters_ = dec("120.5");
    AppCentral::instance().setMeters(150);  // the live distance runs ahead of the trip's
    auto shown = TripDistanceCalculator::calculate(trip);
    repo_->updateLiveStep(trip, shown);
    EXPECT_EQ(shown->meters_, dec("120.5"));
    EXPECT_EQ(repo_->get_andType(id, "second")->meters_, dec("150"));
    EXPECT_EQ(repo_->get_andType(id, "first")->meters_, dec("100"));
    EXPECT_EQ(TripDataDBInterface().get(id)->tData_->meters_, dec("120.5"));
}
