/*
 * Tests the life of a recorded trip from its creation to its completion or deletion. Creation
 * stores the trip at once and keeps it pending until its origin is named; then it becomes the
 * tracked trip and is handed to the caller. Completion sets the status at once, but the
 * destination, the odometers, the notice and the callback follow through the run loop. The tests
 * set meters_ on the trip themselves, because no positions are fed in, and read the results back
 * from the store. Those that loop over cases rebuild the fixture each time, so rows, settings and
 * notices don't carry over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/AppCentral.h"
#include "store/Records.h"
#include "tests/tracking/recording/RecordingFixture.h"

namespace {

using Events = std::vector<std::string>;
const std::string kNew = kNewTripNotification;
const std::string kUpdate = kUpdateTripNotification;
const std::string kComplete = kCompleteTripNotification;

// A missing value reads as -1, so that it can't be mistaken for an odometer or distance of 0.
double number(const OptDecimal& value) { return value ? value->doubleValue() : -1; }

class TripControllerTest : public RecordingTest {};

TEST_F(TripControllerTest, ACreatedTripIsStoredAtOnceAndRecordedOnceItsOriginIsNamed) {
    struct Case {
        const char* name;
        bool vehicle;
        double odometer;
    };
    for (const Case& c : {Case{"default vehicle", true, 1234}, Case{"no vehicle", false, 0}}) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once, so each case first tears that down and then
        // builds its own; the last one is torn down by the framework.
        TearDown();
        SetUp();
        auto vehicle = c.vehicle ? defaultVehicle(1234) : nullptr;
        auto controller = TripController::create();
        auto start = point(kHome, 120);
        std::vector<std::shared_ptr<TripDataEx>> handed;
        controller->createTrip(start, [&](const auto& trip) { handed.push_back(trip); });

        // The loop has not run yet, so the geocoder has not answered: the row exists without an
        // origin, and the trip can be reached only through the controller.
        auto trip = controller->pendingTrip();
        ASSERT_TRUE(trip && trip->tData_);
        auto row = stored(trip);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->tData_->trip_type_, "AutomaticTrip");
        EXPECT_EQ(row->tData_->statusType_, "Inprogress");
        EXPECT_EQ(row->tData_->mileageRate_, "Business");
        EXPECT_EQ(row->tData_->startDate_, start->date_);
        EXPECT_EQ(number(row->tData_->startOdometer_), c.odometer);
        // Without any distance both odometers equal the vehicle's reading, or 0 when there is no
        // vehicle.
        EXPECT_EQ(number(row->tData_->endOdometer_), c.odometer);
        EXPECT_EQ(number(row->tData_->meters_), 0);
        EXPECT_EQ(row->originPlaceData_, nullptr);
        EXPECT_EQ(row->vehicleData_ != nullptr, c.vehicle);
        EXPECT_EQ(events(), Events{kNew});
        // The trip becomes the tracked one only when its origin is named, so here neither
        // AppCentral nor the callback has it.
        EXPECT_EQ(AppCentral::instance().getAutoTrackedTrip(), nullptr);
        EXPECT_TRUE(handed.empty());

        RunLoop::main().runUntilIdle();
        ASSERT_EQ(handed.size(), 1u);
        // The caller gets the very object that was pending, not a copy, so later changes to it are
        // seen by all holders.
        EXPECT_EQ(handed[0], trip);
        EXPECT_EQ(AppCentral::instance().getAutoTrackedTrip(), trip);
        EXPECT_EQ(controller->pendingTrip(), nullptr);
        EXPECT_EQ(events(), (Events{kNew, kUpdate}));
        row = stored(trip);
        ASSERT_TRUE(row->originPlaceData_);
        EXPECT_EQ(row->originPlaceData_->name_, "Home");
        EXPECT_EQ(row->originPlaceData_->address_, "Elm St, Springfield");
        EXPECT_EQ(number(row->originPlaceData_->latitude_), kHome.latitude);
    }
}

TEST_F(TripControllerTest, TheInitialDistanceMovesTheOdometersInTheUsersUnit) {
    struct Case {
        const char* unit;
        double meters;
        double odometer;
    };
    // The odometer counts in the user's unit: 1609.344 m is 1 mile and gives 1001, 1000 m is 1 km
    // and gives 1001 too, and 1609.344 m in km gives 1000 + 1.609344.
    for (const Case& c : {Case{"mi", 1609.344, 1001}, Case{"Km", 1000, 1001}, Case{"Km", 1609.344, 1001.609344}}) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.meters));
        TearDown();
        SetUp();
        AppSettingManager::setAppUnitString(c.unit);
        auto vehicle = defaultVehicle(1000);
        auto controller = TripController::create();
        auto trip = recordedTrip(controller);
        controller->addInitialLocation(c.meters);
        // The initial distance moves only the end of the trip and the vehicle; the start keeps the
        // reading of 1000.
        EXPECT_NEAR(number(stored(trip)->tData_->startOdometer_), 1000, 1e-9);
        EXPECT_NEAR(number(stored(trip)->tData_->endOdometer_), c.odometer, 1e-9);
        EXPECT_NEAR(number(VehicleDataTable().get(vehicle->v_id_)->odometer_), c.odometer, 1e-9);
    }
}

TEST_F(TripControllerTest, ATripNoLongerThanTheDeletionDistanceIsDeletedALongerOneKeptAndAnnounced) {
    struct Case {
        double meters;
        bool shortTrips;
        bool kept;
    };
    // The limits are inclusive and depend on the setting: exactly 500 m is deleted and 500.1 m
    // kept, while with short trips captured the limit drops to 200 m.
    for (const Case& c : {Case{500.0, false, false}, Case{500.1, false, true}, Case{200.0, true, false},
                          Case{200.1, true, true}}) {
        SCOPED_TRACE(std::to_string(c.meters) + (c.shortTrips ? " short-trip set" : " normal set"));
        TearDown();
        SetUp();
        AppSettingManager::setIsCaptureShortTrips(c.shortTrips);
        auto controller = TripController::create();
        auto trip = recordedTrip(controller);
        trip->tData_->meters_ = Decimal::fromDouble(c.meters);
        auto end = point(kOffice);
        int completions = 0;
        controller->completeTrip(end, trip, [&](const auto& t) {
            EXPECT_EQ(t, trip);
            ++completions;
        });
        // The status changes inside the call itself, before the loop runs and before it is settled
        // whether the trip is kept.
        EXPECT_EQ(trip->tData_->statusType_, "Completed");
        RunLoop::main().advance(5);

        if (!c.kept) {
            // A deleted trip still posts the completion notification, so observers learn that
            // recording has ended, but there is no notice, no update and no callback.
            EXPECT_EQ(events(), Events{kComplete});
            EXPECT_EQ(completions, 0);
            EXPECT_EQ(repo_->getTripCount(), 0u);
            // The origin was stored when the trip was created, so deleting the trip has to remove
            // its place row as well.
            EXPECT_EQ(rowsOf(PlaceDataRecord::entityName), 0u);
            EXPECT_EQ(AppCentral::instance().getAutoTrackedTrip(), nullptr);
            continue;
        }
        // The notice comes before both notifications, and the update before the completion.
        EXPECT_EQ(events(), (Events{"notice", kUpdate, kComplete}));
        EXPECT_EQ(completions, 1);
        auto row = stored(trip);
        ASSERT_TRUE(row && row->destinationPlaceData_);
        EXPECT_EQ(row->tData_->statusType_, "Completed");
        EXPECT_EQ(row->tData_->endDate_, end->date_);
        EXPECT_EQ(row->destinationPlaceData_->name_, "Office");
        EXPECT_EQ(row->destinationPlaceData_->address_, "Main St, Springfield");
    }
}

TEST_F(TripControllerTest, AKeptTripTakesTheTypeAndPurposeOfTheSameRouteDrivenBefore) {
    auto controller = TripController::create();
    auto earlier = recordedTrip(controller);
    earlier->tData_->meters_ = Decimal(5000);
    controller->completeTrip(point(kOffice), earlier, {});
    RunLoop::main().runUntilIdle();
    earlier = stored(earlier);
    // The changes are made on a copy read back from the store and then saved, so the second trip
    // can find them only through the stored row.
    earlier->tData_->mileageRate_ = "Medical";
    earlier->tData_->tripName_ = "Clinic";
    repo_->update(earlier);

    // A different default makes the source visible: the new trip starts as "Personal", and only
    // the match with the earlier route can turn it into "Medical".
    AppSettingManager::setDefaultMileageType("Personal");
    auto trip = recordedTrip(controller);
    EXPECT_EQ(trip->tData_->mileageRate_, "Personal");
    trip->tData_->meters_ = Decimal(5000);
    controller->completeTrip(point(kOffice), trip, {});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(stored(trip)->tData_->mileageRate_, "Medical");
    EXPECT_EQ(stored(trip)->tData_->tripName_, "Clinic");
}

TEST_F(TripControllerTest, TheNoticeShowsTheDistanceInTheUsersUnitAndTheDeductionOnMiles) {
    struct Case {
        const char* unit;
        const char* currency;
        const char* type;
        const char* text;
    };
    // Ten miles on a day no stored rate card covers: 0.56 a mile for "Business".
    const Case cases[] = {
        {"mi", "USD", "Business", "10.0 mi trip completed. Estimated deduction $ 5.60. Click to open."},
        {"Km", "USD", "Business", "16.1 km trip completed. Estimated deduction $ 5.60. Click to open."},
        {"mi", "USD", "Personal", "10.0 mi trip completed. Estimated deduction $ 0.00. Click to open."},
        // A unit or currency the application does not know reads as the default.
        {"mi", "XYZ", "Business", "10.0 mi trip completed. Estimated deduction $ 5.60. Click to open."},
        {"lightyears", "USD", "Business", "10.0 mi trip completed. Estimated deduction $ 5.60. Click to open."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        AppSettingManager::setAppUnitString(c.unit);
        AppSettingManager::setCurrency(c.currency);
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        // 16093.44 m is 10 miles or 16.09344 km, which is shown as 16.1. The deduction is worked
        // out on miles in both units, 10 x 0.56 = 5.60, and is 0.00 for "Personal".
        trip->tData_->meters_ = Decimal::fromDouble(16093.44);
        trip->tData_->mileageRate_ = c.type;
        trip->tData_->startDate_ = NSDate::date();
        // The notice is built from the trip passed in, which needs neither a stored row nor places
        // for it.
        TripController::create()->completeNotification(trip);
        EXPECT_EQ(notices(), std::vector<std::string>{c.text});
        EXPECT_EQ(events(), (Events{"notice", kUpdate, kComplete}));
    }
}

TEST_F(TripControllerTest, AKeptTripEndsWithTheOdometerOfItsWholeDistanceAndTheVehicleFollows) {
    struct Case {
        const char* unit;
        double odometer;
    };
    // The whole distance is added to the reading at the start: 1000 + 10 miles = 1010, or 1000 +
    // 16.09344 km = 1016.09344.
    for (const Case& c : {Case{"mi", 1010}, Case{"Km", 1016.09344}}) {
        SCOPED_TRACE(c.unit);
        TearDown();
        SetUp();
        AppSettingManager::setAppUnitString(c.unit);
        auto vehicle = defaultVehicle(1000);
        auto controller = TripController::create();
        auto trip = recordedTrip(controller);
        // These 300 m have already moved the odometers. Completion must not add the whole distance
        // on top of them, or the end would be 300 m too high.
        controller->addInitialLocation(300);
        // The user renames the car while it is being driven.
        vehicle->name_ = "Renamed";
        VehicleDataTable().update(vehicle);
        trip->tData_->meters_ = Decimal::fromDouble(16093.44);
        controller->completeTrip(point(kOffice), trip, {});
        RunLoop::main().runUntilIdle();

        EXPECT_NEAR(number(stored(trip)->tData_->endOdometer_), c.odometer, 1e-9);
        auto car = VehicleDataTable().get(vehicle->v_id_);
        EXPECT_NEAR(number(car->odometer_), c.odometer, 1e-9);
        // The new name survives, so completion has to change the odometer on the vehicle as it is
        // stored now and not write back the copy taken at the start.
        EXPECT_EQ(car->name_, "Renamed");
    }
}

TEST_F(TripControllerTest, AStopBeforeTheOriginIsNamedStillCompletesOrDeletesTheTrip) {
    struct Case {
        const char* name;
        double originLatency;
        double destinationLatency;
        double meters;
        bool kept;
    };
    // The stop comes 1 second after the creation. In the first case the origin is named at 5 and
    // the destination at 11 seconds; in the second the destination is named at 1 and the origin
    // only at 10; in the third the trip is deleted before its origin arrives at 10.
    const Case cases[] = {
        {"kept, origin named while completing", 5, 10, 1000, true},
        {"kept, origin named after the trip is stored", 10, 0, 1000, true},
        {"deleted, origin named afterwards", 10, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto controller = TripController::create();
        geocoder_->latency = c.originLatency;
        int recorded = 0;
        controller->createTrip(point(kHome, 120), [&](const auto&) { ++recorded; });
        // One second is less than either origin latency, so the trip is still pending when it is
        // stopped.
        RunLoop::main().advance(1);
        auto trip = controller->pendingTrip();
        ASSERT_TRUE(trip);
        trip->tData_->meters_ = Decimal::fromDouble(c.meters);
        // Changed only now, after the origin was asked for, so that the two lookups get different
        // delays.
        geocoder_->latency = c.destinationLatency;
        int completions = 0;
        controller->completeTrip(point(kOffice), trip, [&](const auto&) { ++completions; });
        // Completion takes the trip over from the controller at once, even though its origin is
        // still unnamed.
        EXPECT_EQ(controller->pendingTrip(), nullptr);
        RunLoop::main().advance(60);

        // A trip stopped this early never counts as recorded: its creation callback is not called,
        // and the late origin must not make it the tracked trip.
        EXPECT_EQ(recorded, 0);
        EXPECT_EQ(AppCentral::instance().getAutoTrackedTrip(), nullptr);
        EXPECT_EQ(completions, c.kept ? 1 : 0);
        if (!c.kept) {
            EXPECT_EQ(repo_->getTripCount(), 0u);
            // The origin answer that arrives after the deletion must not store a place without a
            // trip.
            EXPECT_EQ(rowsOf(PlaceDataRecord::entityName), 0u);
            continue;
        }
        EXPECT_EQ(repo_->getTripCount(), 1u);
        auto row = stored(trip);
        ASSERT_TRUE(row && row->originPlaceData_ && row->destinationPlaceData_);
        EXPECT_EQ(row->tData_->statusType_, "Completed");
        EXPECT_EQ(row->originPlaceData_->name_, "Home");
        EXPECT_EQ(row->originPlaceData_->address_, "Elm St, Springfield");
        EXPECT_EQ(number(row->originPlaceData_->latitude_), kHome.latitude);
        EXPECT_EQ(row->destinationPlaceData_->name_, "Office");
        // The late origin fills the existing place row; a third row would mean that it was
        // inserted a second time.
        EXPECT_EQ(rowsOf(PlaceDataRecord::entityName), 2u);
    }
}

TEST_F(TripControllerTest, AGeocoderThatNeverAnswersTimesOutAndTheTripGoesOn) {
    geocoder_->neverAnswers = true;
    auto controller = TripController::create();
    std::shared_ptr<TripDataEx> trip;
    controller->createTrip(point(kHome, 120), [&](const auto& t) { trip = t; });
    // One second past the timeout, the trip is handed over although no address came.
    RunLoop::main().advance(CLGeocoder::kRequestTimeout + 1);
    ASSERT_TRUE(trip);
    EXPECT_EQ(AppCentral::instance().getAutoTrackedTrip(), trip);

    trip->tData_->meters_ = Decimal(1000);
    int completions = 0;
    controller->completeTrip(point(kOffice), trip, [&](const auto&) { ++completions; });
    RunLoop::main().advance(CLGeocoder::kRequestTimeout + 1);
    EXPECT_EQ(completions, 1);
    auto row = stored(trip);
    EXPECT_EQ(row->tData_->statusType_, "Completed");
    // The places still exist after a timeout, with an empty address that a later back-fill can
    // recognise.
    EXPECT_EQ(row->originPlaceData_->address_, "");
    EXPECT_EQ(row->destinationPlaceData_->address_, "");
    EXPECT_EQ(notices().size(), 1u);
}

TEST_F(TripControllerTest, ConvertToPlaceDataNamesThePlaceAtTheLocation) {
    auto controller = TripController::create();
    std::vector<std::shared_ptr<PlaceData>> places;
    controller->convertToPlaceData(std::make_shared<CLLocation>(kOffice.latitude, kOffice.longitude),
                                   [&](const auto& place) { places.push_back(place); });
    controller->convertToPlaceData(nullptr, [&](const auto& place) { places.push_back(place); });
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(places.size(), 2u);
    // The call without a location is made second but answers first, because it has no lookup to
    // wait for.
    EXPECT_EQ(places[0], nullptr);
    ASSERT_TRUE(places[1]);
    EXPECT_EQ(places[1]->name_, "Office");
    EXPECT_EQ(number(places[1]->longitude_), kOffice.longitude);
}

}  // namespace
