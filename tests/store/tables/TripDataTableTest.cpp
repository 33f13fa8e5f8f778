/*
 * Exercises TripDataTable from insert through lookup, update and removal to its list, range and
 * count queries. A trip gains its identifier on insert, and get and update hand back separate
 * copies. A table object also carries state: a lookup leaves its filter and getLatest its sort,
 * and later calls on the same object work through them. Checks about the whole store therefore
 * start from a new TripDataTable(), while those about the leftover state keep one table across
 * calls.
 */
#include <gtest/gtest.h>

#include "platform/foundation/SystemLog.h"
#include "store/Records.h"
#include "store/tables/TripDataTable.h"
#include "tests/store/StoreFixture.h"
#include "tests/store/tables/TripTablesTestSupport.h"

namespace {
using TripDataTableTest = StoreTest;
using Strings = std::vector<std::string>;

// Fills every field that expectSameFields compares except t_id_, which insert sets. The meters
// carry 23 significant digits, more than a double can hold, and the start has half a second, so a
// store that rounds either one fails the comparison.
std::shared_ptr<TripData> fullTrip() {
    auto trip = std::make_shared<TripData>();
    trip->tripName_ = "Client visit";
    trip->trip_type_ = "ManualTrip";
    trip->startOdometer_ = Decimal::fromString("1200.5");
    trip->endOdometer_ = Decimal::fromString("1212.75");
    trip->meters_ = Decimal::fromString("19312.123456789012345678");
    trip->totalExpense_ = Decimal::fromString("19.99");
    trip->statusType_ = "Completed";
    trip->mileageRate_ = "Business";
    trip->origin_id_ = "pdr-a";
    trip->dest_id_ = "pdr-b";
    trip->startDate_ = NSDate::dateWithTimeIntervalSince1970(1710504000.5);
    trip->endDate_ = NSDate::dateWithTimeIntervalSince1970(1710507600);
    trip->notes_ = "toll";
    return trip;
}

// Includes the identifier, so two trips with equal contents but separate rows differ. EXPECT lets
// one run report each field that is wrong.
void expectSameFields(const TripData& a, const TripData& b) {
    EXPECT_EQ(a.t_id_, b.t_id_);
    EXPECT_EQ(a.tripName_, b.tripName_);
    EXPECT_EQ(a.trip_type_, b.trip_type_);
    EXPECT_EQ(a.startOdometer_, b.startOdometer_);
    EXPECT_EQ(a.endOdometer_, b.endOdometer_);
    EXPECT_EQ(a.meters_, b.meters_);
    EXPECT_EQ(a.totalExpense_, b.totalExpense_);
    EXPECT_EQ(a.statusType_, b.statusType_);
    EXPECT_EQ(a.mileageRate_, b.mileageRate_);
    EXPECT_EQ(a.origin_id_, b.origin_id_);
    EXPECT_EQ(a.dest_id_, b.dest_id_);
    EXPECT_EQ(a.startDate_, b.startDate_);
    EXPECT_EQ(a.endDate_, b.endDate_);
    EXPECT_EQ(a.notes_, b.notes_);
}

// Counts rows through the context, free of any filter a table might hold.
size_t tripRows(NSManagedObjectContext& ctx) { return ctx.executeFetchRequest(TripDataRecord::fetchRequest())->size(); }

TEST_F(TripDataTableTest, InsertGivesAnIdentifierAndStoresEveryField) {
    auto trip = fullTrip();
    auto inserted = TripDataTable().insert(trip);
    ASSERT_EQ(inserted, trip);
    EXPECT_EQ(trip->t_id_.size(), 40u);
    EXPECT_EQ(trip->t_id_.rfind("tdr-", 0), 0u);

    auto stored = TripDataTable().get(trip->t_id_);
    ASSERT_NE(stored, nullptr);
    // Another object, so the comparison below tests what was stored and not the trip against
    // itself.
    EXPECT_NE(stored, trip);
    expectSameFields(*stored, *trip);
}

TEST_F(TripDataTableTest, EmptyFieldsStayEmpty) {
    auto trip = TripDataTable().insert(std::make_shared<TripData>());
    ASSERT_NE(trip, nullptr);
    auto stored = TripDataTable().get(trip->t_id_);
    ASSERT_NE(stored, nullptr);
    expectSameFields(*stored, *trip);
    EXPECT_FALSE(stored->meters_);
    EXPECT_FALSE(stored->startDate_);
}

TEST_F(TripDataTableTest, InsertingTheSameTripTwiceMakesTwoRows) {
    auto trip = fullTrip();
    TripDataTable table;
    table.insert(trip);
    // A copy, because the second insert replaces t_id_ in the same trip.
    std::string first = trip->t_id_;
    table.insert(trip);
    EXPECT_NE(trip->t_id_, first);
    EXPECT_EQ(tripRows(*context()), 2u);
    EXPECT_NE(TripDataTable().get(first), nullptr);
    EXPECT_NE(TripDataTable().get(trip->t_id_), nullptr);
}

TEST_F(TripDataTableTest, MissingTripIsNotStored) {
    EXPECT_EQ(TripDataTable().insert(nullptr), nullptr);
    EXPECT_EQ(TripDataTable().update(nullptr), nullptr);
    EXPECT_EQ(tripRows(*context()), 0u);
}

TEST_F(TripDataTableTest, UpdateWritesEverythingButTheIdentifierAndReturnsAFreshCopy) {
    auto trip = TripDataTable().insert(fullTrip());
    // Equal to the first trip but for its identifier: an update that reached too many rows would
    // rename this one too.
    auto other = TripDataTable().insert(fullTrip());
    trip->tripName_ = "Changed";
    trip->meters_ = Decimal::fromString("5");
    // Clearing counts as a change: the stored note and end date must give way to nothing rather
    // than survive.
    trip->notes_ = "";
    trip->endDate_.reset();

    auto fresh = TripDataTable().update(trip);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, trip);
    expectSameFields(*fresh, *trip);
    expectSameFields(*TripDataTable().get(trip->t_id_), *trip);
    EXPECT_EQ(TripDataTable().get(other->t_id_)->tripName_, "Client visit");
}

TEST_F(TripDataTableTest, UnknownIdentifierFindsNothingAndWritesNothing) {
    auto stored = TripDataTable().insert(fullTrip());
    // The empty identifier is tried beside an unknown one, since it must not act as if no filter
    // were given.
    for (std::string id : {"tdr-unknown", ""}) {
        auto stranger = fullTrip();
        stranger->t_id_ = id;
        stranger->tripName_ = "Stranger";
        EXPECT_EQ(TripDataTable().update(stranger), nullptr) << id;
        EXPECT_EQ(TripDataTable().get(id), nullptr) << id;
        EXPECT_FALSE(TripDataTable().remove(id)) << id;
    }
    // None of the refused calls may leave a change waiting in the context, where a later save
    // would write it.
    EXPECT_FALSE(context()->hasChanges());
    auto all = TripDataTable().getAll();
    ASSERT_EQ(all.size(), 1u);
    expectSameFields(*all[0], *stored);
}

TEST_F(TripDataTableTest, RemoveDeletesEveryRowOfTheTripAndOnlyThose) {
    auto keep = TripDataTable().insert(fullTrip());
    auto gone = TripDataTable().insert(fullTrip());
    // Two rows under one identifier: both go.
    auto twin = context()->insertNewObjectForEntityForName(TripDataRecord::entityName);
    twin->setValue("t_id", gone->t_id_);
    delegate().saveContext();

    EXPECT_TRUE(TripDataTable().remove(gone->t_id_));
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_EQ(TripDataTable().get(gone->t_id_), nullptr);
    // The twin has no name, so a leftover would show up as an empty string beside the kept trip.
    EXPECT_EQ(namesOf(TripDataTable().getAll()), Strings{"Client visit"});
    EXPECT_FALSE(TripDataTable().remove(gone->t_id_));
}

TEST_F(TripDataTableTest, RemoveThatFindsNothingDoesNotSave) {
    // A change nobody saved yet stays unsaved: the failed remove does not save it.
    context()->insertNewObjectForEntityForName(PlaceDataRecord::entityName);
    EXPECT_FALSE(TripDataTable().remove("tdr-nobody"));
    EXPECT_TRUE(context()->hasChanges());
}

TEST_F(TripDataTableTest, EmptyStoreGivesEmptyAnswers) {
    TripDataTable table;
    EXPECT_TRUE(table.getAll().empty());
    EXPECT_EQ(table.getLatest(), nullptr);
    EXPECT_EQ(table.getTripCount(), 0u);
    EXPECT_TRUE(table.getAllByYear(localTime(2024, 3, 15)).empty());
}

TEST_F(TripDataTableTest, ANewTableAnswersForAllTrips) {
    storeTrip(localTime(2024, 3, 2, 9), "middle");
    storeTrip(localTime(2024, 3, 3, 9), "latest");
    storeTrip(localTime(2024, 3, 1, 9), "earliest");
    // No sort is set on a new table, so the trips come in the order stored; getLatest goes by
    // start and picks the second one stored.
    EXPECT_EQ(namesOf(TripDataTable().getAll()), (Strings{"middle", "latest", "earliest"}));
    EXPECT_EQ(TripDataTable().getLatest()->tripName_, "latest");
    EXPECT_EQ(TripDataTable().getTripCount(), 3u);
}

TEST_F(TripDataTableTest, ATableKeepsWhatItsLastLookupLeft) {
    auto one = storeTrip(localTime(2024, 3, 2, 9), "one");
    storeTrip(localTime(2024, 3, 3, 9), "two");
    storeTrip(localTime(2024, 3, 1, 9), "three");

    TripDataTable used;
    // The lookup's filter stays on the table and holds getAll, the count and getLatest to this one
    // trip.
    ASSERT_NE(used.get(one->t_id_), nullptr);
    EXPECT_EQ(namesOf(used.getAll()), Strings{"one"});
    EXPECT_EQ(used.getTripCount(), 1u);
    EXPECT_EQ(used.getLatest()->tripName_, "one");
    EXPECT_EQ(TripDataTable().getAll().size(), 3u);
}

TEST_F(TripDataTableTest, GetLatestLeavesItsSortForGetAll) {
    storeTrip(localTime(2024, 3, 2, 9), "middle");
    storeTrip(localTime(2024, 3, 3, 9), "latest");
    storeTrip(localTime(2024, 3, 1, 9), "earliest");
    TripDataTable table;
    // Called for its side effect: the newest-first sort stays, but no limit to a single row does.
    table.getLatest();
    EXPECT_EQ(namesOf(table.getAll()), (Strings{"latest", "middle", "earliest"}));
}

TEST_F(TripDataTableTest, TripCountIsLogged) {
    storeTrip(localTime(2024, 3, 2, 9), "a");
    storeTrip(localTime(2024, 3, 3, 9), "b");
    // Capture starts after the trips are stored, so the log must hold the count line and nothing
    // else.
    SystemLog::startCapture();
    EXPECT_EQ(TripDataTable().getTripCount(), 2u);
    SystemLog::stopCapture();
    EXPECT_EQ(SystemLog::captured(), Strings{"Record count: 2"});
}

TEST_F(TripDataTableTest, RangeQueriesIncludeBothInstantsExactly) {
    NSDate from = localTime(2024, 3, 1, 8, 30);
    NSDate to = localTime(2024, 3, 5, 17, 45);
    // One millisecond outside either bound is enough to be left out, so the bounds are neither
    // rounded to seconds nor widened to days.
    storeTrip(from.dateByAddingTimeInterval(-0.001), "just before");
    storeTrip(from, "at from");
    // The one trip given a type here; the others are found as Business.
    storeTrip(localTime(2024, 3, 3, 12), "inside", "Personal");
    storeTrip(to, "at to");
    storeTrip(to.dateByAddingTimeInterval(0.001), "just after");

    EXPECT_EQ(namesOf(TripDataTable().getTrips(from, to)), (Strings{"at from", "inside", "at to"}));
    EXPECT_EQ(namesOf(TripDataTable().getTripsForType(from, to, "Business")), (Strings{"at from", "at to"}));
    EXPECT_EQ(namesOf(TripDataTable().getTripsForType(from, to, "Personal")), Strings{"inside"});
    // No type, or a type in other letters, matches nothing.
    EXPECT_TRUE(TripDataTable().getTripsForType(from, to, "").empty());
    EXPECT_TRUE(TripDataTable().getTripsForType(from, to, "business").empty());
}

TEST_F(TripDataTableTest, RangeQueryKeepsTheSortLeftOnTheTable) {
    storeTrip(localTime(2024, 3, 2, 9), "middle");
    storeTrip(localTime(2024, 3, 3, 9), "latest");
    storeTrip(localTime(2024, 3, 1, 9), "earliest");
    TripDataTable table;
    table.getLatest();
    // The range ends on 2 March at 23:00 and drops the trip of the 3rd; the other two keep the
    // order getLatest left.
    EXPECT_EQ(namesOf(table.getTrips(localTime(2024, 3, 1), localTime(2024, 3, 2, 23))),
              (Strings{"middle", "earliest"}));
}

TEST_F(TripDataTableTest, CreateTripDataCopiesRowsNewestFirst) {
    storeTrip(localTime(2024, 3, 2, 9), "middle");
    TripDataTable().insert(std::make_shared<TripData>());  // no start: last
    storeTrip(localTime(2024, 3, 3, 9), "latest");
    storeTrip(localTime(2024, 3, 1, 9), "earliest");
    // The rows arrive in store order, so the newest-first order of the result is createTripData's
    // own work.
    auto rows = context()->executeFetchRequest(TripDataRecord::fetchRequest());
    auto trips = TripDataTable().createTripData(*rows);
    EXPECT_EQ(namesOf(trips), (Strings{"latest", "middle", "earliest", ""}));
}
}  // namespace
