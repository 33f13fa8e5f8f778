/*
 * Tests what start-up recovery does with a trip that is still "Inprogress" in the store. The
 * fixture records a trip, drops it as the tracked one and stores a route for it; the tests then
 * call completeInterruptedTrips and run the loop before they read the trip back. Enough route
 * completes the trip from its points, a short or empty route deletes it, and a trip that
 * AppCentral still tracks stays as it is.
 */
#include <gtest/gtest.h>

#include "store/AppCentral.h"
#include "store/tables/TripRouteDataTable.h"
#include "tests/tracking/recording/RecordingFixture.h"
#include "tracking/recording/InterruptedTripRecovery.h"

namespace {

class InterruptedTripRecoveryTest : public RecordingTest {
protected:
    // A trip left "Inprogress" at home by a killed process, with these route points stored.
    std::shared_ptr<TripDataEx> interruptedTrip(const std::vector<CLLocationCoordinate2D>& route) {
        auto controller = TripController::create();
        auto trip = recordedTrip(controller);
        // Recovery passes over the trip that AppCentral holds, so with it still set this trip
        // would not be completed.
        AppCentral::instance().setAutoTrackedTrip(nullptr);  // the process that recorded it is gone
        auto points = std::make_shared<TripRouteData>();
        points->t_id_ = trip->tData_->t_id_;
        double seconds = 600;
        // The decrement comes before the use: three points are dated 540, 480 and 420 seconds ago,
        // oldest first.
        for (auto where : route) points->locations_.push_back(point(where, seconds -= 60));
        TripRouteDataTable().insert(points);
        events_.clear();
        return trip;
    }
};

TEST_F(InterruptedTripRecoveryTest, ATripLeftInProgressIsCompletedFromItsRouteOrDeletedWhenShort) {
    const auto halfway = GreatCircle::destination(kHome, 90, 2500);
    auto kept = interruptedTrip({kHome, halfway, kOffice});
    // The trip must end at its newest route point, 420 seconds ago, and not at the time of the
    // recovery.
    const auto lastDate = repo_->getTripRouteData(kept->tData_->t_id_)->locations_.back()->date_;

    EXPECT_EQ(InterruptedTripRecovery::completeInterruptedTrips(), 1u);
    RunLoop::main().runUntilIdle();

    auto row = stored(kept);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tData_->statusType_, "Completed");
    // Two legs of 2500 m add up to 5000; the tolerance of 1 m absorbs great-circle rounding.
    EXPECT_NEAR(row->tData_->meters_->doubleValue(), 5000, 1);
    EXPECT_EQ(row->tData_->endDate_, lastDate);
    ASSERT_TRUE(row->destinationPlaceData_);
    EXPECT_EQ(row->destinationPlaceData_->name_, "Office");
    EXPECT_EQ(events(), (std::vector<std::string>{"notice", kUpdateTripNotification, kCompleteTripNotification}));

    // A second start-up finds nothing left to complete.
    EXPECT_EQ(InterruptedTripRecovery::completeInterruptedTrips(), 0u);
}

TEST_F(InterruptedTripRecoveryTest, AShortOrPointlessInterruptedTripIsDeleted) {
    struct Case {
        const char* name;
        std::vector<CLLocationCoordinate2D> route;
    };
    const double deletion = TrackingParameters::instance()->deleteTripDistance();
    // The limit is inclusive: a route exactly as long as the deletion distance is still deleted.
    for (const Case& c : {Case{"no points", {}},
                          Case{"at the deletion distance", {kHome, GreatCircle::destination(kHome, 0, deletion)}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto trip = interruptedTrip(c.route);
        InterruptedTripRecovery::completeInterruptedTrips();
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(stored(trip), nullptr);
        EXPECT_TRUE(notices().empty());
    }
}

TEST_F(InterruptedTripRecoveryTest, TheTripBeingRecordedIsLeftAlone) {
    auto controller = TripController::create();
    auto trip = recordedTrip(controller);
    ASSERT_EQ(AppCentral::instance().getAutoTrackedTrip(), trip);
    EXPECT_EQ(InterruptedTripRecovery::completeInterruptedTrips(), 0u);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(stored(trip)->tData_->statusType_, "Inprogress");
}

}  // namespace
