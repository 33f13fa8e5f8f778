/*
 * Describes a trip whose name, rate and origin place carry control characters, and checks both
 * that the raw bytes are gone and that their escaped forms appear in the listing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/replay/TripListing.h"
#include "tests/store/StoreFixture.h"

namespace {
class TripListingTest : public StoreTest {};

// A restored backup may carry any text in its trips; the listing prints it harmlessly.
TEST_F(TripListingTest, TextsOfAStoredTripAreEscaped) {
    // No destination, dates or distance are set, so describe must also cope with a trip this
    // sparse.
    TripDataEx trip;
    trip.tData_ = std::make_shared<TripData>();
    trip.tData_->t_id_ = "t-1";
    trip.tData_->tripName_ = "Client\x1b[2J visit";
    trip.tData_->mileageRate_ = "Business\r";
    trip.originPlaceData_ = std::make_shared<PlaceData>();
    trip.originPlaceData_->name_ = "Home\x1b]0;pwned\x07";
    const std::string text = TripListing::describe(trip);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_NE(text.find("Home\\x1b]0;pwned\\x07"), std::string::npos) << text;
    EXPECT_NE(text.find("Business\\r, purpose Client\\x1b[2J visit\n"), std::string::npos) << text;
}
}  // namespace
