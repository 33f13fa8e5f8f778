/*
 * Checks how update and remove carry a trip aggregate into the separate tables for trips, places,
 * expenses, merchant and vehicle links and live rows. A test edits the aggregate in memory, puts
 * expenses and merchants into its pending lists, calls update, then reads back through the
 * repository or counts rows. Update empties the insert and remove lists it has carried out and
 * writes new identifiers into the same objects, so the next step can go on with them. The removal
 * tests count rows table by table, for the removed trip and for one that must stay untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "store/AppCentral.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/TripVehicleRelationTable.h"
#include "tests/store/repository/RepositoryFixture.h"

namespace {
namespace fs = std::filesystem;

class TripChangesTest : public RepositoryTest {
protected:
    void SetUp() override {
        RepositoryTest::SetUp();
        trip_ = savedTrip(localTime(2024, 3, 14, 9), "Edited");
        // The identifier exists only once the trip is saved. It is kept apart from the aggregate
        // so that lookups still work after the trip is removed.
        id_ = trip_->tData_->t_id_;
        trip_->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        trip_->consolidatedMerchantList_ = std::make_shared<ConsolidatedMerchantList>();
    }
    // These accessors dereference the lists unchecked, so SetUp creates both, empty, after the
    // save.
    ConsolidatedExpenseList& expenses() { return *trip_->consolidatedExpenseList_; }
    ConsolidatedMerchantList& merchants() { return *trip_->consolidatedMerchantList_; }

    std::shared_ptr<TripDataEx> trip_;
    std::string id_;
};

TEST_F(TripChangesTest, PendingExpensesAreStoredOnceAndTheListsEmptied) {
    auto parking = expense("Parking", localTime(2024, 3, 14, 9), 12);
    expenses().insertExpenseList_ = {parking};
    repo_->update(trip_);
    EXPECT_TRUE(expenses().insertExpenseList_.empty());
    EXPECT_EQ(parking->trip_id_, id_);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the identifier begins with "edr-".
    EXPECT_EQ(parking->e_id_.rfind("edr-", 0), 0u);
    // The emptied insert list is what makes this second call harmless; had the expense stayed in
    // it, the same pending insert would be carried out again.
    repo_->update(trip_);
    ASSERT_EQ(repo_->getExpenseList(id_).size(), 1u) << "a second update stores nothing again";

    // The same object, which got its identifier from the first update, now goes through an edit
    // and then a removal.
    parking->amount_ = Decimal(15);
    expenses().updateExpenseList_ = {parking};
    repo_->update(trip_);
    EXPECT_TRUE(expenses().updateExpenseList_.empty());
    EXPECT_EQ(repo_->getExpenseList(id_).front()->amount_, Decimal(15));

    expenses().removeExpenseList_ = {parking};
    repo_->update(trip_);
    EXPECT_TRUE(expenses().removeExpenseList_.empty());
    EXPECT_TRUE(repo_->getExpenseList(id_).empty());
}

TEST_F(TripChangesTest, AMerchantIsLinkedOnceAndUnlinkedByItsPair) {
    auto hardware = storedMerchant("Hardware");
    auto bakery = storedMerchant("Bakery");
    auto editedBakery = std::make_shared<MerchantData>(*bakery);
    // Three entries but two links: a merchant given twice in one list is linked once, just as one
    // already linked by an earlier update is below.
    merchants().insertMerchantList_ = {hardware, hardware, bakery};
    merchants().updateMerchantList_ = {editedBakery};
    repo_->update(trip_);
    EXPECT_TRUE(merchants().insertMerchantList_.empty());
    EXPECT_EQ(merchants().updateMerchantList_.size(), 1u) << "merchant edits are not the repository's";
    EXPECT_EQ(rowsOf(record_names::TripMerchantRelationRecord, "t_id", id_), 2u);

    merchants().insertMerchantList_ = {hardware};
    repo_->update(trip_);
    EXPECT_EQ(rowsOf(record_names::TripMerchantRelationRecord, "t_id", id_), 2u) << "already linked";

    // Taking a merchant off the trip deletes the row that pairs the two, and leaves the trip's
    // other link and the merchant itself in place.
    merchants().removeMerchantList_ = {hardware};
    repo_->update(trip_);
    EXPECT_TRUE(merchants().removeMerchantList_.empty());
    auto linked = repo_->getMerchantListForTrip(id_);
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked.front()->name_, "Bakery");
    EXPECT_EQ(rowsOf(record_names::MerchantDataRecord), 2u) << "the catalogue keeps both";
}

TEST_F(TripChangesTest, ALinkToAMerchantGoneFromTheCatalogueIsLeftOut) {
    auto gone = storedMerchant("Gone");
    auto kept = storedMerchant("Kept");
    merchants().insertMerchantList_ = {gone, kept};
    repo_->update(trip_);
    // The merchant is removed through its own table, so nothing asks the trip to unlink it.
    // Reading the trip then skips it instead of returning a null entry.
    MerchantDataTable().remove(gone);
    auto linked = repo_->get(id_)->merchantDataList_;
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked.front()->name_, "Kept");
}

TEST_F(TripChangesTest, RemovingAnExpenseDeletesItsReceiptPhotoOnly) {
    auto photo = storeReceipt("receipt-1.png");
    auto other = storeReceipt("receipt-2.png");
    auto fuel = expense("Fuel", localTime(2024, 3, 14, 9), 40, "receipt-1.png");
    expenses().insertExpenseList_ = {fuel};
    repo_->update(trip_);
    // Storing the expense leaves the photo alone, so its absence further down is the work of the
    // removal.
    EXPECT_TRUE(fs::exists(photo));

    expenses().removeExpenseList_ = {fuel};
    repo_->update(trip_);
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(repo_->getExpenseList(id_).empty());
}

TEST_F(TripChangesTest, AReceiptNameThatLeavesTheFolderDeletesNothingButTheExpenseGoes) {
    auto outside = Container::documentDirectory() / "Log.txt";
    std::ofstream(outside) << "log";
    // Seen from the ImageReceipt folder this name leads to the Log.txt written above, so a plain
    // join of folder and name would delete a real file. The expense row has to go all the same, or
    // such a name would make the expense impossible to remove.
    auto restored = expense("Fuel", localTime(2024, 3, 14, 9), 40, "../Log.txt");
    expenses().insertExpenseList_ = {restored};
    repo_->update(trip_);
    expenses().removeExpenseList_ = {restored};
    repo_->update(trip_);
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(repo_->getExpenseList(id_).empty());
}

TEST_F(TripChangesTest, UpdateWritesPlacesTripAndVehicleBack) {
    trip_->originPlaceData_ = place("Home", "40.1", "-74.1");
    repo_->update(trip_);
    // Copied as text, so that the identifier read back after two more updates can be compared with
    // the one first given.
    const std::string originId = trip_->tData_->origin_id_;
    ASSERT_EQ(originId.rfind("pdr-", 0), 0u) << "a trip saved without origin gets a new place";

    trip_->originPlaceData_->address_ = "Moved";
    trip_->tData_->tripName_ = "Renamed";
    auto van = storedVehicle("Van");
    trip_->vehicleData_ = van;
    repo_->update(trip_);
    auto car = storedVehicle("Car");
    // Changed in memory after the car was stored with 1000, so reading 2500 back shows that update
    // writes the vehicle as well as the link.
    car->odometer_ = Decimal(2500);
    trip_->vehicleData_ = car;
    repo_->update(trip_);

    auto read = repo_->get(id_);
    EXPECT_EQ(read->tData_->tripName_, "Renamed");
    EXPECT_EQ(read->tData_->origin_id_, originId) << "the stored place is rewritten in place";
    EXPECT_EQ(read->originPlaceData_->address_, "Moved");
    EXPECT_EQ(rowsOf(record_names::PlaceDataRecord), 1u);
    ASSERT_TRUE(read->vehicleData_);
    EXPECT_EQ(read->vehicleData_->name_, "Car");
    EXPECT_EQ(read->vehicleData_->odometer_, Decimal(2500)) << "the vehicle's fields are written back";
    // The van was linked by the update before, so a single row here means that the car's link took
    // its place.
    EXPECT_EQ(rowsOf(record_names::TripVehicleRelationRecord, "t_id", id_), 1u);

    // A null vehicle means that the trip has none: update drops the link rather than keep the last
    // one.
    trip_->vehicleData_ = nullptr;
    repo_->update(trip_);
    EXPECT_FALSE(repo_->getVehicleData(id_));
}

// A recorded trip's destination is moved along as it drives, then replaced by
// a new, named place when the trip completes; the name must reach the store.
TEST_F(TripChangesTest, ANewPlaceForATripThatHasOneRewritesItsRow) {
    trip_->destinationPlaceData_ = place("", "40.2", "-74.2");
    repo_->update(trip_);
    const std::string destinationId = trip_->tData_->dest_id_;
    ASSERT_FALSE(destinationId.empty());

    // This new object carries no p_id_, so its row has to be found through the trip's dest_id_.
    // Inserting it instead would leave the first place behind as a second row that no trip refers
    // to.
    trip_->destinationPlaceData_ = place("Office", "40.3", "-74.3");
    trip_->destinationPlaceData_->address_ = "1 Main St, Springfield";
    repo_->update(trip_);

    auto read = repo_->get(id_);
    EXPECT_EQ(read->tData_->dest_id_, destinationId);
    ASSERT_TRUE(read->destinationPlaceData_);
    EXPECT_EQ(read->destinationPlaceData_->name_, "Office");
    EXPECT_EQ(read->destinationPlaceData_->address_, "1 Main St, Springfield");
    EXPECT_EQ(read->destinationPlaceData_->latitude_, Decimal::fromString("40.3"));
    EXPECT_EQ(rowsOf(record_names::PlaceDataRecord), 1u);
}

TEST_F(TripChangesTest, UpdatingATripThatIsNoLongerStoredWritesNothing) {
    // With the trip gone, update must store neither place; otherwise two place rows would remain
    // without a trip.
    repo_->remove(trip_);
    trip_->originPlaceData_ = place("Home", "40.1", "-74.1");
    trip_->destinationPlaceData_ = place("Office", "40.2", "-74.2");
    repo_->update(trip_);
    EXPECT_FALSE(repo_->get(id_));
    EXPECT_EQ(rowsOf(record_names::PlaceDataRecord), 0u);
}

TEST_F(TripChangesTest, UpdateMovesTheLiveRowsOnToTheLiveDistance) {
    // The live distance comes from AppCentral, not from the trip's own meters_. Each update moves
    // "second" into "first" and writes the new distance to "second": 3218.688 and 1234.5 after the
    // first update, 1234.5 and 2000 after the next. The two rows are reused, so their number stays
    // at two.
    AppCentral::instance().setMeters(1234.5);
    repo_->update(trip_);
    EXPECT_EQ(repo_->get_andType(id_, "first")->meters_, dec("3218.688"));
    EXPECT_EQ(repo_->get_andType(id_, "second")->meters_, dec("1234.5"));
    AppCentral::instance().setMeters(2000);
    repo_->update(trip_);
    EXPECT_EQ(repo_->get_andType(id_, "first")->meters_, dec("1234.5"));
    EXPECT_EQ(repo_->get_andType(id_, "second")->meters_, dec("2000"));
    EXPECT_EQ(rowsOf(record_names::LiveTripRecord), 2u);
    EXPECT_EQ(rowsOf(record_names::AutoTrackingRecord), 1u) << "update adds no tracking row";
}

// Every row of a trip, for the removal checks.
struct TripRows {
    // The expected values in the tests are given in braces by position, so a change to this order
    // has to be made there and in rowsOfTrip too.
    std::size_t trips, places, expenses, points, merchantLinks, vehicleLinks, tracking, live;
    // The defaulted comparison covers every field, so one EXPECT_EQ checks all the tables at once,
    // and a field added later is included by itself.
    bool operator==(const TripRows&) const = default;
};

class TripRemovalTest : public RepositoryTest {
protected:
    void SetUp() override {
        RepositoryTest::SetUp();
        // One vehicle and one merchant are shared by the trips of a test, so removing a trip must
        // delete its links and leave the rows they point to.
        van_ = storedVehicle("Van");
        shop_ = storedMerchant("Shop");
    }
    // A trip with a row in every table that holds its parts.
    std::shared_ptr<TripDataEx> fullySaved(const std::string& name, int hour, const std::string& receipt) {
        auto t = newTrip(localTime(2024, 3, 14, hour), name);
        t->originPlaceData_ = place(name + " origin", "40.1", "-74.1");
        t->destinationPlaceData_ = place(name + " destination", "40.2", "-74.2");
        t->vehicleData_ = van_;
        t->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        t->consolidatedExpenseList_->insertExpenseList_ = {expense("Fuel", localTime(2024, 3, 14, hour), 30, receipt),
                                                           expense("Tolls", localTime(2024, 3, 14, hour), 5)};
        t->consolidatedMerchantList_ = std::make_shared<ConsolidatedMerchantList>();
        t->consolidatedMerchantList_->insertMerchantList_ = {shop_};
        repo_->save(t);
        // The route comes after the save, which gives the trip the identifier its points are
        // stored under. The middle point at latitude 0 gets a row like the others, which makes
        // three.
        storeRoute(t->tData_->t_id_, {40.1, 0.0, 40.2}, localTime(2024, 3, 14, hour));
        return t;
    }
    TripRows rowsOfTrip(const TripData& trip) {
        namespace r = record_names;
        // A trip without a place has an empty identifier, which counts as 0 without a query. The
        // name hides the fixture's place() builder inside this method.
        auto place = [&](const std::string& id) { return id.empty() ? 0 : rowsOf(r::PlaceDataRecord, "p_id", id); };
        return {rowsOf(r::TripDataRecord, "t_id", trip.t_id_),           place(trip.origin_id_) + place(trip.dest_id_),
                rowsOf(r::ExpenseDataRecord, "trip_id", trip.t_id_),     rowsOf(r::TripRouteRecord, "t_id", trip.t_id_),
                rowsOf(r::TripMerchantRelationRecord, "t_id", trip.t_id_), rowsOf(r::TripVehicleRelationRecord, "t_id", trip.t_id_),
                rowsOf(r::AutoTrackingRecord, "t_id", trip.t_id_),       rowsOf(r::LiveTripRecord, "t_id", trip.t_id_)};
    }
    std::shared_ptr<VehicleData> van_;
    std::shared_ptr<MerchantData> shop_;
};

TEST_F(TripRemovalTest, RemovingATripReadWithoutRouteDeletesEveryRowAndPhotoOfIt) {
    auto photo = storeReceipt("fuel-a.png");
    auto keptPhoto = storeReceipt("fuel-b.png");
    auto doomed = fullySaved("Doomed", 9, "fuel-a.png");
    auto kept = fullySaved("Kept", 10, "fuel-b.png");
    const TripRows keptBefore = rowsOfTrip(*kept->tData_);
    // In field order: one trip, two places, two expenses, three route points, one merchant link,
    // one vehicle link, one tracking row and two live rows. It shows that there is something in
    // every table before the removal.
    ASSERT_EQ(keptBefore, (TripRows{1, 2, 2, 3, 1, 1, 1, 2}));
    // Copied by value, so the identifiers can still be looked up after the removal, whatever
    // happens to the aggregate.
    const TripData stored = *doomed->tData_;

    // The day's list comes newest first, so the 9:00 trip is at the back, behind the one at 10:00.
    // Neither way of reading brings the route along, so remove has to find the three points by the
    // trip's identifier.
    for (auto read : {repo_->get(stored.t_id_), repo_->getAllTripDataExByDay(localTime(2024, 3, 14)).back()}) {
        ASSERT_TRUE(read && read->tData_);
        ASSERT_EQ(read->tData_->t_id_, stored.t_id_);
        ASSERT_FALSE(read->tRouteData_);
    }
    repo_->remove(repo_->get(stored.t_id_));

    EXPECT_EQ(rowsOfTrip(stored), (TripRows{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_EQ(rowsOfTrip(*kept->tData_), keptBefore) << "the other trip keeps every row";
    EXPECT_TRUE(fs::exists(keptPhoto));
    EXPECT_EQ(rowsOf(record_names::VehicleDataRecord), 1u) << "vehicles stay";
    EXPECT_EQ(rowsOf(record_names::MerchantDataRecord), 1u) << "merchants stay";
    EXPECT_EQ(repo_->getTripCount(), 1u);
}

TEST_F(TripRemovalTest, AnAggregateWithOnlyItsTripStillReachesEveryRowByIdentifier) {
    auto doomed = fullySaved("Doomed", 9, "");
    auto bare = std::make_shared<TripDataEx>();
    // The copy brings the trip's own identifier and those of its places, but no loaded places,
    // vehicle, merchants or expenses, so whatever is deleted has been found through the
    // identifiers.
    bare->tData_ = std::make_shared<TripData>(*doomed->tData_);
    repo_->remove(bare);
    // Only the expenses need the list the repository's reads always fill.
    EXPECT_EQ(rowsOfTrip(*doomed->tData_), (TripRows{0, 0, 2, 0, 0, 0, 0, 0}));
}
}  // namespace
