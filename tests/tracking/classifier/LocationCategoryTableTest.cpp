/*
 * Checks that the classification history is derived from the stored trips and their places, not
 * from rows inserted into the table itself. The history tests save trips through the fixture, then
 * query a period that ends now. Expected values are either literal purposes or rows rebuilt from
 * whole trip and place records, and rows are turned into strings so that content and order are
 * compared together. The near-point query is held against the full history, filtered here by
 * great-circle distance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/NSFetchRequest.h"
#include "platform/location/GreatCircle.h"
#include "store/Records.h"
#include "store/repository/LocationCategoryTable.h"
#include "store/tables/PlaceDataTable.h"
#include "store/tables/TripDataTable.h"
#include "tests/tracking/classifier/ClassifierFixture.h"

namespace {

class LocationCategoryTableTest : public ClassifierTest {};

// Purposes act as labels: the trips of a test all have different ones, so comparing the lists
// checks which rows came back and in what order.
std::vector<std::string> purposesOf(const LocationCategoryList& rows) {
    std::vector<std::string> purposes;
    for (const auto& row : rows) purposes.push_back(row->purpose_);
    return purposes;
}

TEST_F(LocationCategoryTableTest, HistoryHasOneRowPerTripOfThePeriodAndNoneForInsertedRows) {
    // Stored out of date order (2, 0 and 4 days old), so a result in storage order fails both
    // expectations below; the trip 10 days old lies outside the 5-day period.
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
    // The inserted row does reach the store, so its absence from the history below shows that
    // reading passes over such rows, not that the insert was dropped.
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
    // Exact equality needs the clock to stand still between storeTrip, which dated the trip, and
    // the reading of now.
    EXPECT_EQ(row.time_, now.dateByAddingTimeInterval(-2 * 86400));
    EXPECT_EQ(newestFirst[2]->destPlaceData_, nullptr);
}

// The history as whole trip and place rows give it, in the history's order.
LocationCategoryList wholeRowHistory(NSDate from, NSDate to, bool ascending) {
    auto trips = TripDataTable().getAllFromDate(from, to);
    LocationCategoryList rows;
    for (const auto& trip : trips) {
        auto row = std::make_shared<LocationCategoryData>();
        row->trip_id_ = trip->t_id_;
        row->time_ = trip->startDate_;
        row->mileage_category_ = trip->mileageRate_;
        row->purpose_ = trip->tripName_;
        row->srcPlaceData_ = trip->origin_id_.empty() ? nullptr : PlaceDataTable().get(trip->origin_id_);
        row->destPlaceData_ = trip->dest_id_.empty() ? nullptr : PlaceDataTable().get(trip->dest_id_);
        rows.push_back(row);
    }
    // Equal starts keep the order the trips were stored in.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return *a->time_ < *b->time_; });
    // A second stable sort rather than a reversal: trips with the same start must stay in stored
    // order in this direction too. Two trips a day old come out as first, second both ways, where
    // a reversal would give second, first.
    if (!ascending) {
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return *a->time_ > *b->time_; });
    }
    return rows;
}

std::string describe(const std::shared_ptr<PlaceData>& place) {
    if (!place) return "none";
    // A missing coordinate prints as nil and a missing place as none, so a place that lost its
    // latitude is not mistaken for no place at all.
    auto decimal = [](const OptDecimal& d) { return d ? d->stringValue() : std::string("nil"); };
    return place->p_id_ + "|" + place->name_ + "|" + place->address_ + "|" + decimal(place->latitude_) + "|" +
           decimal(place->longitude_);
}

std::vector<std::string> describe(const LocationCategoryList& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        lines.push_back(row->trip_id_ + " " + (row->time_ ? std::to_string(row->time_->timeIntervalSince1970()) : "-") +
                        " " + row->mileage_category_ + " " + row->purpose_ + " " + describe(row->srcPlaceData_) +
                        " " + describe(row->destPlaceData_));
    }
    return lines;
}

TEST_F(LocationCategoryTableTest, HistoryReadsWhatTheWholeTripAndPlaceRowsHold) {
    storeTrip(spot(0), spot(5000), "Medical", "Middle", 2);
    storeTrip(spot(5000), spot(0), "Business", "Same start, stored first", 1);
    storeTrip(spot(0, 3000), spot(5000, 3000), "Charity", "Same start, stored second", 1);
    storeTrip(spot(5000), std::nullopt, "Business", "No destination", 4);
    storeTrip(std::nullopt, spot(0), "Personal", "No origin", 3);
    storeTrip(spot(0), spot(5000), "Charity", "Too old", 10);
    // A place that lost its latitude, and a trip renamed after it was stored.
    auto trips = TripDataTable().getAll();
    auto noPosition = PlaceDataTable().get(trips[0]->origin_id_);
    noPosition->latitude_.reset();
    PlaceDataTable().update(noPosition);
    auto renamed = TripDataTable().get(trips[1]->t_id_);
    renamed->tripName_ = "Renamed";
    TripDataTable().update(renamed);

    NSDate now = NSDate::date();
    NSDate from = now.dateByAddingTimeInterval(-5 * 86400);
    LocationCategoryTable table;
    for (bool ascending : {true, false}) {
        auto expected = describe(wholeRowHistory(from, now, ascending));
        // Five of the six trips fall within the 5 days. Without this check, two empty histories
        // would agree and the comparison would prove nothing.
        ASSERT_EQ(expected.size(), 5u);
        EXPECT_EQ(describe(table.get(from, now, ascending)), expected) << (ascending ? "ascending" : "descending");
    }
    // describe() leaves coordinate_ out, so it is checked separately. Newest first, row 0 is the
    // first stored of the two trips a day old, and its origin is spot(5000).
    auto rows = table.get(from, now, false);
    ASSERT_TRUE(rows[0]->srcPlaceData_);
    EXPECT_NEAR(rows[0]->srcPlaceData_->coordinate_.latitude, spot(5000).latitude, 1e-9);
}

// The rows a classification near two points can match: those of the whole
// history, in its order, with an origin or destination within the radius of
// either point (one a metre inside it included, one five metres past it not);
// a point without a position is near nothing.
TEST_F(LocationCategoryTableTest, NearRowsAreTheHistoryRowsWithAPlaceNearAPoint) {
    const double radius = 300;
    // The points lie 20 km apart, so the places at 9 and 12 km are at least 8 km from either and
    // cannot match a 300 m radius.
    const CLLocationCoordinate2D a = spot(0), b = spot(20000);
    storeTrip(spot(100), spot(9000), "Business", "Starts near a", 1);
    storeTrip(spot(9000), spot(20000, 250), "Medical", "Ends near b", 2);
    storeTrip(spot(9000), spot(12000), "Charity", "Far from both", 3);
    storeTrip(spot(9000), spot(radius - 1), "Personal", "Ends just inside the radius from a", 4);
    storeTrip(spot(9000), spot(radius + 5), "Personal", "Ends just past it", 5);
    storeTrip(std::nullopt, spot(20000), "Business", "No origin, ends at b", 6);
    storeTrip(std::nullopt, std::nullopt, "Business", "No places", 7);

    NSDate now = NSDate::date();
    NSDate from = now.dateByAddingTimeInterval(-10 * 86400);
    LocationCategoryTable table;
    auto near = [&](const std::shared_ptr<PlaceData>& place, const std::vector<CLLocationCoordinate2D>& points) {
        return place && std::any_of(points.begin(), points.end(), [&](const CLLocationCoordinate2D& p) {
                   return GreatCircle::distance(p, place->coordinate_) <= radius;
               });
    };
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        LocationCategoryList expected;
        for (const auto& row : table.get(from, now, ascending))
            if (near(row->srcPlaceData_, {a, b}) || near(row->destPlaceData_, {a, b})) expected.push_back(row);
        // Four of the seven trips match: the one starting 100 m from a, the one ending 250 m from
        // b, the one ending 299 m from a, and the one ending at b.
        EXPECT_EQ(purposesOf(expected).size(), 4u);
        EXPECT_EQ(describe(table.getNear(from, now, ascending, {a, b}, radius)), describe(expected));
    }
    EXPECT_EQ(purposesOf(table.getNear(from, now, false, {{0, 0}, b}, radius)),
              (std::vector<std::string>{"Ends near b", "No origin, ends at b"}));
    // With longitude 0 the second point is about a thousand kilometres west of the stored places,
    // so sharing a's latitude must not be enough to match.
    EXPECT_TRUE(table.getNear(from, now, false, {{0, 0}, {a.latitude, 0}}, radius).empty());
}

TEST_F(LocationCategoryTableTest, IsExistAsksTheTrips) {
    std::string tripId = storeTrip(spot(0), spot(5000), "Business", "Work", 0);
    LocationCategoryTable table;
    // Nothing was inserted into this table, so the answer can only come from the saved trip.
    EXPECT_TRUE(table.isExist(tripId));
    EXPECT_FALSE(table.isExist("tdr-unknown"));
    EXPECT_FALSE(table.isExist(""));
}

}  // namespace
