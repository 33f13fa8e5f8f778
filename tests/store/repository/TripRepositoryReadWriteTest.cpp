/*
 * Checks that a trip saved through the repository reads back as the same aggregate, and what the
 * repository returns for missing, empty or unknown input. Tests save a trip, then read it by
 * identifier, as the last trip, in a list or by date range, and count rows where an operation must
 * write nothing or a set number. The ways of reading differ in one respect: by identifier or in
 * the full list a trip comes without its route, while the last trip and an aggregate built from a
 * trip row bring it along.
 */
#include <gtest/gtest.h>

#include "store/AppCentral.h"
#include "store/tables/AutoTrackingTable.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/TripDataTable.h"
#include "tests/store/repository/RepositoryFixture.h"

namespace {
using TripRepositoryTest = RepositoryTest;

// A trip as the trip screen stores it: both places, a vehicle, two expenses
// pending (older one first) and two merchants pending.
struct FullTrip {
    std::shared_ptr<TripDataEx> aggregate;
    std::shared_ptr<VehicleData> vehicle;
    // Kept apart from the aggregate because save empties the pending list, and the tests still
    // need the merchants' identifiers to check what was linked.
    std::shared_ptr<MerchantData> hardware, bakery;
};

class FullTripTest : public RepositoryTest {
protected:
    // Stores the vehicle and the merchants but leaves the trip unsaved, so a test can call save
    // itself and look at what that call changes in the objects.
    FullTrip make() {
        FullTrip t;
        t.aggregate = newTrip(localTime(2024, 3, 14, 9, 30), "Client visit");
        t.aggregate->tData_->notes_ = "north entrance";
        t.aggregate->originPlaceData_ = place("Home", "40.7128", "-74.006");
        t.aggregate->destinationPlaceData_ = place("Office", "40.758", "-73.9855");
        t.vehicle = storedVehicle("Van");
        t.aggregate->vehicleData_ = t.vehicle;
        t.hardware = storedMerchant("Hardware");
        t.bakery = storedMerchant("Bakery");
        t.aggregate->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        // Parking at 9:00 goes in before Tolls at 11:00. Reading is expected newest first, so a
        // read in insertion order would give the wrong sequence and fail.
        t.aggregate->consolidatedExpenseList_->insertExpenseList_ = {
            expense("Parking", localTime(2024, 3, 14, 9, 0), 12),
            expense("Tolls", localTime(2024, 3, 14, 11, 0), 7)};
        t.aggregate->consolidatedMerchantList_ = std::make_shared<ConsolidatedMerchantList>();
        t.aggregate->consolidatedMerchantList_->insertMerchantList_ = {t.hardware, t.bakery};
        // An empty route, there so the test can see save hand it the trip's identifier.
        t.aggregate->tRouteData_ = std::make_shared<TripRouteData>();
        return t;
    }
};

TEST_F(FullTripTest, SaveGivesIdentifiersAndEmptiesThePendingLists) {
    FullTrip t = make();
    repo_->save(t.aggregate);

    // A reference into the aggregate, not a fresh read: save writes the new identifiers back into
    // the objects it was given.
    const TripData& trip = *t.aggregate->tData_;
    // Forty characters in all; the prefix checked next takes four, which leaves 36 to tell one
    // trip from another.
    EXPECT_EQ(trip.t_id_.size(), 40u);
    // A search limited to position 0 can match at the very start alone, so a result of 0 means the
    // text begins with the prefix.
    EXPECT_EQ(trip.t_id_.rfind("tdr-", 0), 0u);
    EXPECT_EQ(t.aggregate->originPlaceData_->p_id_.rfind("pdr-", 0), 0u);
    EXPECT_EQ(trip.origin_id_, t.aggregate->originPlaceData_->p_id_);
    EXPECT_EQ(trip.dest_id_, t.aggregate->destinationPlaceData_->p_id_);
    EXPECT_NE(trip.origin_id_, trip.dest_id_);
    EXPECT_EQ(t.aggregate->tRouteData_->t_id_, trip.t_id_);
    EXPECT_TRUE(t.aggregate->consolidatedExpenseList_->insertExpenseList_.empty());
    EXPECT_TRUE(t.aggregate->consolidatedMerchantList_->insertMerchantList_.empty());

    // Saving also creates rows that belong to the trip: one tracking row, switched off, and two
    // live rows, "first" and "second", which both start with the trip's distance.
    auto tracking = AutoTrackingTable().get(trip.t_id_);
    ASSERT_TRUE(tracking);
    EXPECT_FALSE(tracking->is_on_);
    EXPECT_EQ(rowsOf(record_names::AutoTrackingRecord), 1u);
    auto first = repo_->get_andType(trip.t_id_, "first");
    auto second = repo_->get_andType(trip.t_id_, "second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->meters_, dec("3218.688"));
    EXPECT_EQ(second->meters_, dec("3218.688"));
    EXPECT_EQ(rowsOf(record_names::LiveTripRecord), 2u);
    // The summary set the empty odometers of the trip itself.
    EXPECT_EQ(trip.startOdometer_, Decimal(0));
}

TEST_F(FullTripTest, ReadingGivesBackTheSameAggregate) {
    FullTrip t = make();
    repo_->save(t.aggregate);
    const TripData& saved = *t.aggregate->tData_;
    // Route points are stored under the trip's identifier, so this has to come after save. With
    // points in the store, the null route checked further down is the doing of the read and not of
    // an empty table.
    storeRoute(saved.t_id_, {40.71, 40.72}, *saved.startDate_);

    auto read = repo_->get(saved.t_id_);
    ASSERT_TRUE(read && read->tData_);
    const TripData& trip = *read->tData_;
    EXPECT_EQ(trip.t_id_, saved.t_id_);
    EXPECT_EQ(trip.tripName_, "Client visit");
    EXPECT_EQ(trip.notes_, "north entrance");
    EXPECT_EQ(trip.mileageRate_, "Business");
    EXPECT_EQ(trip.startDate_, saved.startDate_);
    EXPECT_EQ(trip.endDate_, saved.endDate_);
    EXPECT_EQ(trip.meters_, dec("3218.688"));

    ASSERT_TRUE(read->originPlaceData_ && read->destinationPlaceData_);
    EXPECT_EQ(read->originPlaceData_->name_, "Home");
    EXPECT_EQ(read->originPlaceData_->address_, "Home Street");
    EXPECT_EQ(read->originPlaceData_->latitude_, dec("40.7128"));
    // The coordinate holds the same position as the decimal fields, as doubles, and has to be
    // filled on reading too.
    EXPECT_DOUBLE_EQ(read->originPlaceData_->coordinate_.latitude, 40.7128);
    EXPECT_DOUBLE_EQ(read->originPlaceData_->coordinate_.longitude, -74.006);
    EXPECT_EQ(read->destinationPlaceData_->name_, "Office");
    EXPECT_DOUBLE_EQ(read->destinationPlaceData_->coordinate_.longitude, -73.9855);

    ASSERT_TRUE(read->vehicleData_);
    EXPECT_EQ(read->vehicleData_->v_id_, t.vehicle->v_id_);
    EXPECT_EQ(read->vehicleData_->name_, "Van");

    ASSERT_EQ(read->expenseDataList_.size(), 2u);
    EXPECT_EQ(read->expenseDataList_[0]->categoryName_, "Tolls") << "newest first";
    EXPECT_EQ(read->expenseDataList_[1]->categoryName_, "Parking");
    EXPECT_EQ(read->expenseDataList_[0]->trip_id_, saved.t_id_);

    ASSERT_EQ(read->merchantDataList_.size(), 2u);
    EXPECT_EQ(read->merchantDataList_[0]->m_id_, t.hardware->m_id_) << "link order";
    EXPECT_EQ(read->merchantDataList_[1]->m_id_, t.bakery->m_id_);

    EXPECT_FALSE(read->tRouteData_) << "a read by identifier loads no route";
    // Pending changes belong to a trip that is about to be stored; a read leaves their holder
    // null, not empty.
    EXPECT_FALSE(read->consolidatedExpenseList_);
    EXPECT_FALSE(repo_->getAll().front()->tRouteData_);

    auto last = repo_->getLastTrip();
    ASSERT_TRUE(last && last->tRouteData_);
    EXPECT_EQ(last->tRouteData_->locations_.size(), 2u);
    EXPECT_EQ(last->merchantDataList_.size(), 2u);
    // Given a trip row, this call gathers the other parts itself and, unlike the read by
    // identifier, loads the route.
    auto built = repo_->createTripDataEx(read->tData_);
    ASSERT_TRUE(built && built->tRouteData_);
    EXPECT_EQ(built->tRouteData_->t_id_, saved.t_id_);
}

TEST_F(TripRepositoryTest, AMissingOriginLeavesTheTripWithoutOne) {
    auto saved = savedTrip(localTime(2024, 3, 14, 8), "No places");
    // A missing place is stored as an empty identifier and no place row is made for it. On
    // reading, that empty identifier finds nothing and the place stays null.
    EXPECT_EQ(saved->tData_->origin_id_, "");
    EXPECT_EQ(saved->tData_->dest_id_, "");
    EXPECT_EQ(rowsOf(record_names::PlaceDataRecord), 0u);
    auto read = repo_->get(saved->tData_->t_id_);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->originPlaceData_);
    EXPECT_FALSE(read->vehicleData_);
    EXPECT_TRUE(read->merchantDataList_.empty());
}

TEST_F(TripRepositoryTest, AnEmptyAggregateWritesNothing) {
    repo_->save(nullptr);
    repo_->update(nullptr);
    repo_->remove(nullptr);
    // Without its trip row an aggregate counts as nothing to store, even with a place set: that
    // place must not be written on its own.
    auto empty = std::make_shared<TripDataEx>();
    empty->originPlaceData_ = place("Somewhere", "1", "1");
    repo_->save(empty);
    repo_->update(empty);
    repo_->remove(empty);
    EXPECT_EQ(repo_->getTripCount(), 0u);
    for (const char* entity : {record_names::TripDataRecord, record_names::PlaceDataRecord,
                               record_names::AutoTrackingRecord, record_names::LiveTripRecord})
        EXPECT_EQ(rowsOf(entity), 0u) << entity;
}

TEST_F(TripRepositoryTest, UnknownIdentifiersGiveNothing) {
    // One trip is in the store, so a lookup that ignored its identifier would find something and
    // fail here.
    savedTrip(localTime(2024, 3, 14, 8), "Stored");
    EXPECT_FALSE(repo_->get("tdr-unknown"));
    EXPECT_FALSE(repo_->get(""));
    EXPECT_FALSE(repo_->getPlaceData("pdr-unknown"));
    EXPECT_FALSE(repo_->getPlaceData(""));
    EXPECT_FALSE(repo_->getVehicleData("tdr-unknown"));
    EXPECT_FALSE(repo_->getTripRouteData("tdr-unknown"));
    EXPECT_FALSE(repo_->get_andType("tdr-unknown", "first"));
    EXPECT_TRUE(repo_->getExpenseList("tdr-unknown").empty());
    EXPECT_TRUE(repo_->getMerchantListForTrip("tdr-unknown").empty());
    EXPECT_FALSE(repo_->createTripDataEx(nullptr));
    // A null entry is dropped, so the result is an empty list and not a list with a null in it.
    EXPECT_EQ(repo_->createTripDataExList({nullptr}).size(), 0u);
}

TEST_F(TripRepositoryTest, LastTripIsTheLatestStartWithItsRoute) {
    EXPECT_FALSE(repo_->getLastTrip());
    // Saved first although it starts last, so a lookup that went by the order of saving would
    // return the other trip.
    auto later = savedTrip(localTime(2024, 3, 14, 18), "Later");
    savedTrip(localTime(2024, 3, 14, 8), "Earlier, saved last");
    storeRoute(later->tData_->t_id_, {40.1, 40.2, 40.3}, localTime(2024, 3, 14, 18));

    auto last = repo_->getLastTrip();
    ASSERT_TRUE(last && last->tData_);
    EXPECT_EQ(last->tData_->tripName_, "Later");
    ASSERT_TRUE(last->tRouteData_);
    EXPECT_EQ(last->tRouteData_->locations_.size(), 3u);
    EXPECT_EQ(repo_->getTripCount(), 2u);
}

// Only the point (0, 0) has no position: one on the equator is kept.
TEST_F(TripRepositoryTest, RouteLeavesOutPointsWithoutPosition) {
    auto trip = savedTrip(localTime(2024, 3, 14, 8), "Route");
    const std::string id = trip->tData_->t_id_;
    NSDate first = localTime(2024, 3, 14, 8);
    // The list gives latitudes, and the longitude is -74, so the first point is (0, -74). It lies
    // on the equator and must survive the filter, which a test for a zero latitude alone would
    // break.
    storeRoute(id, {0.0, 40.1, 40.2}, first);
    auto nowhere = std::make_shared<TripRouteData>();
    nowhere->t_id_ = id;
    // Just the date is given, so latitude and longitude keep their defaults. This is the fourth
    // stored point, and the count of three below shows that it was left out.
    nowhere->locations_.push_back(std::make_shared<ZVLocation>(ZVLocation{first.dateByAddingTimeInterval(300)}));
    TripRouteDataTable().insert(nowhere);

    auto route = repo_->getTripRouteData(id);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->t_id_, id);
    ASSERT_EQ(route->locations_.size(), 3u);
    EXPECT_DOUBLE_EQ(route->locations_[0]->latitude_, 0.0);
    EXPECT_DOUBLE_EQ(route->locations_[0]->longitude_, -74.0);
    EXPECT_DOUBLE_EQ(route->locations_[1]->latitude_, 40.1);
    EXPECT_EQ(route->locations_[1]->date_, first.dateByAddingTimeInterval(60));
    EXPECT_DOUBLE_EQ(route->locations_[2]->latitude_, 40.2);

    auto other = savedTrip(localTime(2024, 3, 14, 9), "No points");
    // With no points there is no route at all: the lookup gives null, not a route with an empty
    // list.
    EXPECT_FALSE(repo_->getTripRouteData(other->tData_->t_id_));
}

TEST_F(TripRepositoryTest, ListsComeInStoreOrderOrNewestFirstForADateRange) {
    // The days are saved as 12, 10, 11, which is neither rising nor falling, so store order and
    // newest first cannot be mistaken for each other.
    savedTrip(localTime(2024, 3, 12, 8), "Tue");
    savedTrip(localTime(2024, 3, 10, 8), "Sun");
    savedTrip(localTime(2024, 3, 11, 8), "Mon");
    EXPECT_EQ(namesOf(repo_->getAll()), (std::vector<std::string>{"Tue", "Sun", "Mon"}));
    // The range counts whole days. From 23:00 on the 10th to 1:00 on the 11th no trip starts, yet
    // both trips that start at 8:00 on those days are listed.
    EXPECT_EQ(namesOf(repo_->getTripDataExFrom(localTime(2024, 3, 10, 23), localTime(2024, 3, 11, 1))),
              (std::vector<std::string>{"Mon", "Sun"}));
    EXPECT_EQ(namesOf(repo_->getAllTripDataExByMonth(localTime(2024, 3, 1))),
              (std::vector<std::string>{"Tue", "Mon", "Sun"}));
}

TEST_F(TripRepositoryTest, FixingStatusesMarksEveryTripCompleted) {
    auto a = savedTrip(localTime(2024, 3, 12, 8), "A");
    a->tData_->statusType_ = "Inprogress";
    // Puts the other status into the store first, so the fix has a row it must change and cannot
    // pass by doing nothing.
    repo_->update(a);
    repo_->fixStatusTypeForAllTrips();
    for (const auto& trip : repo_->getAll()) EXPECT_EQ(trip->tData_->statusType_, "Completed");
}
}  // namespace
