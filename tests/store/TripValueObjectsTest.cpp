/*
 * Exercises the trip value types in two ways. Trips are archived to bytes and read back, to pin
 * down which fields survive and that unset values stay unset. Then an aggregate of trip, places
 * and vehicle is written to the system log while capturing is on, and the captured lines are
 * compared in order, including the text that stands in for absent parts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/SystemLog.h"
#include "store/TripData.h"
#include "store/TripDataEx.h"
#include "store/ZVDateTimeUtils.h"
#include "tests/support/TestEnvironment.h"

namespace {
using TripValueObjectsTest = DrivloTest;

// Encodes the trip to bytes and decodes those bytes through TripData::initWithCoder, so a field
// has to be handled on both sides to survive. Callers check the result for null before using it.
std::shared_ptr<TripData> roundTrip(const TripData& trip) {
    Bytes archive = NSKeyedArchiver::archivedDataWithRootObject(trip);
    return NSKeyedUnarchiver::unarchiveObjectWithData<TripData>(archive, TripData::initWithCoder);
}

TEST_F(TripValueObjectsTest, ArchiveKeepsEveryArchivedFieldAndDropsPlacesAndType) {
    TripData trip;
    trip.t_id_ = "tdr-1";
    trip.tripName_ = "Client visit";
    trip.trip_type_ = "ManualTrip";
    trip.startOdometer_ = Decimal::fromString("1200.5");
    trip.endOdometer_ = Decimal::fromString("1212.75");
    // More digits than a double holds: the archive must not round them.
    trip.meters_ = Decimal::fromString("19312.123456789012345678");
    trip.totalExpense_ = Decimal::fromString("19.99");
    trip.statusType_ = "Completed";
    trip.mileageRate_ = "Business";
    trip.origin_id_ = "pdr-origin";
    trip.dest_id_ = "pdr-dest";
    // The fractions .25 and .5 are exact in binary, so the dates can be compared for equality
    // after the round trip.
    trip.startDate_ = NSDate::dateWithTimeIntervalSince1970(1710504000.25);
    trip.endDate_ = NSDate::dateWithTimeIntervalSince1970(1710507600.5);
    trip.notes_ = "toll road";

    auto back = roundTrip(trip);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->t_id_, "tdr-1");
    EXPECT_EQ(back->tripName_, "Client visit");
    EXPECT_EQ(back->startOdometer_, trip.startOdometer_);
    EXPECT_EQ(back->endOdometer_, trip.endOdometer_);
    // Compared as text because the value has 23 significant digits; a detour through a double
    // would keep only about 17 and change the tail.
    EXPECT_EQ(back->meters_->stringValue(), "19312.123456789012345678");
    EXPECT_EQ(back->totalExpense_, trip.totalExpense_);
    EXPECT_EQ(back->statusType_, "Completed");
    EXPECT_EQ(back->mileageRate_, "Business");
    EXPECT_EQ(back->startDate_, trip.startDate_);
    EXPECT_EQ(back->endDate_, trip.endDate_);
    EXPECT_EQ(back->notes_, "toll road");
    // These three were set above, so finding them empty shows that the archive leaves them out,
    // not that the test forgot them.
    EXPECT_EQ(back->origin_id_, "");
    EXPECT_EQ(back->dest_id_, "");
    EXPECT_EQ(back->trip_type_, "");
}

TEST_F(TripValueObjectsTest, EmptyTripComesBackEmptyNotZero) {
    auto back = roundTrip(TripData{});
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->t_id_, "");
    // Dates and decimals are tested for presence, not for value: a field that came back as zero
    // would count as present and fail here.
    EXPECT_FALSE(back->startDate_);
    EXPECT_FALSE(back->endDate_);
    EXPECT_FALSE(back->startOdometer_);
    EXPECT_FALSE(back->endOdometer_);
    EXPECT_FALSE(back->meters_);
    EXPECT_FALSE(back->totalExpense_);
}

// The trip has no end date and no destination place. The expected lines show how each gap is
// printed: "(null)" for the time and the address, 0.000000 for the coordinates. Meters are cut to
// two decimals, 1609.344 giving 1609.34, and coordinates are padded to six.
TEST_F(TripValueObjectsTest, LogToFileWritesNineLinesInOrder) {
    auto trip = std::make_shared<TripDataEx>();
    trip->tData_ = std::make_shared<TripData>();
    trip->tData_->t_id_ = "tdr-7";
    trip->tData_->mileageRate_ = "Medical";
    trip->tData_->tripName_ = "Clinic";
    // 14:05 in New York.
    trip->tData_->startDate_ = ZVDateTimeUtils::dateWithYear(2024, 3, 15, 14, 5, 0);
    trip->tData_->meters_ = Decimal::fromString("1609.344");
    trip->originPlaceData_ = std::make_shared<PlaceData>();
    trip->originPlaceData_->latitude_ = Decimal::fromString("40.5");
    trip->originPlaceData_->longitude_ = Decimal::fromString("-74.25");
    trip->originPlaceData_->address_ = "1 Main St";
    trip->vehicleData_ = std::make_shared<VehicleData>();
    trip->vehicleData_->name_ = "Van";

    // Capturing has to be on before the call, or the lines are not recorded; they can still be
    // read after it stops.
    SystemLog::startCapture();
    trip->logToFile();
    SystemLog::stopCapture();
    std::vector<std::string> expected{
        "    TripDataEx -> Trip ID tdr-7",
        "    TripDataEx -> Mileage rate Medical",
        "    TripDataEx -> Purpose Clinic",
        "    TripDataEx -> Start time 15-Mar-2024 14:05",
        "    TripDataEx -> End time (null)",
        "    ____ TripDataEx -> Meters 1609.34____",
        "    TripDataEx -> Src lat: 40.500000, long:-74.250000, address 1 Main St",
        "    TripDataEx -> Dest lat: 0.000000, long:0.000000, address (null)",
        "    TripDataEx -> Vehicle name Van",
    };
    EXPECT_EQ(SystemLog::captured(), expected);
}

// Here the trip, places and vehicle are all unset, and still nine lines must come out, so a reader
// of the log can rely on their positions. Index 5 is the meters line, which prints 0.00 instead of
// "(null)".
TEST_F(TripValueObjectsTest, LogToFileOfAnEmptyAggregateDoesNotFail) {
    SystemLog::startCapture();
    TripDataEx{}.logToFile();
    SystemLog::stopCapture();
    auto lines = SystemLog::captured();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "    TripDataEx -> Trip ID (null)");
    EXPECT_EQ(lines[5], "    ____ TripDataEx -> Meters 0.00____");
}
}  // namespace
