#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/NSFetchRequest.h"
#include "store/Records.h"
#include "store/repository/LocationCategoryTable.h"
#include "tests/tracking/classifier/ClassifierFixture.h"

namespace {

class LocationCategoryTableTest : public ClassifierTest {};

std::vector<std::string> purposesOf(const LocationCategoryList& rows) {
    std::vector<std::string> purposes;
    for (const auto& row : rows) purposes.push_back(row->purpose_);
    return purposes;
}

TEST_F(LocationCategoryTableTest, HistoryHasOneRowPerTripOfThePeriodAndNoneForInsertedRows) {
    std::string middle = storeTrip(spot(0), spot(5000), "Medical", "Middle", 2);
    storeTrip(spot(0), spot(5000), "Business", "Newest", 0);
    storeTrip(spot(5000), std::nullopt, "Business", "Oldest", 4);  // type left at the default, no destination
    storeTrip(spot(0), spot(5000), "Charity", "Too old", 10);

    LocationCategoryTable table;
    auto logged = std::make_shared<LocationCategoryData>();
    logged->trip_id_ = "tdr-classified-in-the-history-list";
    logged->srcPlaceData_ = placeAt(spot(0), "Src");
    logged->time_ = NSDate::date();
    logged->mileage_category_ = "Personal";
    logged->purpose_ = "Logged";
    EXPECT_EQ(table.insert(logged), logged);
    NSFetchRequest request = LocationCategoryRecord::fetchRequest();
    EXPECT_EQ(context()->countForFetchRequest(request).value_or(0), 1u);

    NSDate now = NSDate::date();
    NSDate from = now.dateByAddingTimeInterval(-5 * 86400);
    EXPECT_EQ(purposesOf(table.get(from, now, true)), (std::vector<std::string>{"Oldest", "Middle", "Newest"}));
    auto newestFirst = table.get(from, now, false);
    ASSERT_EQ(purposesOf(newestFirst), (std::vector<std::string>{"Newest", "Middle", "Oldest"}));

    const auto& row = *newestFirst[1];
    EXPECT_EQ(row.trip_id_, middle);
    EXPECT_EQ(row.mileage_category_, "Medical");
    ASSERT_TRUE(row.srcPlaceData_ && row.destPlaceData_);
    EXPECT_EQ(row.srcPlaceData_->name_, "From");
    EXPECT_EQ(row.destPlaceData_->name_, "To");
    EXPECT_EQ(row.time_, now.dateByAddingTimeInterval(-2 * 86400));
    EXPECT_EQ(newestFirst[2]->destPlaceData_, nullptr);
}

TEST_F(LocationCategoryTableTest, IsExistAsksTheTrips) {
    std::string tripId = storeTrip(spot(0), spot(5000), "Business", "Work", 0);
    LocationCategoryTable table;
    EXPECT_TRUE(table.isExist(tripId));
    EXPECT_FALSE(table.isExist("tdr-unknown"));
    EXPECT_FALSE(table.isExist(""));
}

}  // namespace
