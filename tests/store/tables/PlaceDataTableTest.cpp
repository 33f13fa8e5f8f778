/*
 * Exercises storing, reading, updating and removing places through PlaceDataTable, on the store
 * that the StoreTest fixture supplies. A place built here has no identifier until insert writes
 * one into the same object, and later calls find the row by it. Apart from the isExist checks on
 * one table, each call uses a new table, so the calls share nothing but the store and its context.
 * Row counts are taken straight from that context.
 */
#include <gtest/gtest.h>

#include "store/Records.h"
#include "store/tables/PlaceDataTable.h"
#include "tests/store/StoreFixture.h"

namespace {
using PlaceDataTableTest = StoreTest;

// Leaves p_id_ unset, since insert gives it; the coordinates arrive as text, so no binary float
// comes between the literal and the Decimal.
std::shared_ptr<PlaceData> place(const std::string& name, const char* lat, const char* lon) {
    auto p = std::make_shared<PlaceData>();
    p->name_ = name;
    p->address_ = name + " Street";
    p->latitude_ = Decimal::fromString(lat);
    p->longitude_ = Decimal::fromString(lon);
    return p;
}

TEST_F(PlaceDataTableTest, InsertGivesAnIdentifierAndGetReadsTheStoredFields) {
    auto home = place("Home", "40.712776", "-74.005974");
    ASSERT_EQ(PlaceDataTable().insert(home), home);
    EXPECT_EQ(home->p_id_.rfind("pdr-", 0), 0u);
    // The prefix takes 4 of the 40 characters, which leaves 36 for the rest of the identifier.
    EXPECT_EQ(home->p_id_.size(), 40u);

    auto stored = PlaceDataTable().get(home->p_id_);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->p_id_, home->p_id_);
    EXPECT_EQ(stored->name_, "Home");
    EXPECT_EQ(stored->address_, "Home Street");
    EXPECT_EQ(stored->latitude_, home->latitude_);
    EXPECT_EQ(stored->longitude_, home->longitude_);
    // The coordinate pair is the caller's to fill.
    EXPECT_EQ(stored->coordinate_.latitude, 0);
}

TEST_F(PlaceDataTableTest, MissingPlaceIsNotStored) {
    EXPECT_EQ(PlaceDataTable().insert(nullptr), nullptr);
    EXPECT_EQ(PlaceDataTable().update(nullptr), nullptr);
    EXPECT_TRUE(context()->executeFetchRequest(PlaceDataRecord::fetchRequest())->empty());
}

TEST_F(PlaceDataTableTest, ExistsOnlyForAStoredIdentifier) {
    auto home = PlaceDataTable().insert(place("Home", "40.7", "-74"));
    PlaceDataTable table;
    EXPECT_TRUE(table.isExist(home->p_id_));
    EXPECT_FALSE(table.isExist("pdr-unknown"));
    EXPECT_FALSE(table.isExist(""));
}

TEST_F(PlaceDataTableTest, UpdateWritesThePlaceBackOrNothingForAStranger) {
    auto home = PlaceDataTable().insert(place("Home", "40.7", "-74"));
    auto work = PlaceDataTable().insert(place("Work", "40.8", "-73.9"));
    home->name_ = "Old home";
    // An emptied latitude has to reach the row as no value; keeping the old 40.7 would fail the
    // check on fresh below.
    home->latitude_.reset();

    auto fresh = PlaceDataTable().update(home);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, home);
    EXPECT_EQ(fresh->name_, "Old home");
    EXPECT_FALSE(fresh->latitude_);
    EXPECT_EQ(PlaceDataTable().get(work->p_id_)->name_, "Work");

    auto stranger = place("Stranger", "1", "1");
    stranger->p_id_ = "pdr-unknown";
    EXPECT_EQ(PlaceDataTable().update(stranger), nullptr);
    EXPECT_EQ(PlaceDataTable().get("pdr-unknown"), nullptr);
    // Still the two inserted rows: update does not add a row for an identifier it cannot find.
    EXPECT_EQ(context()->executeFetchRequest(PlaceDataRecord::fetchRequest())->size(), 2u);
}

TEST_F(PlaceDataTableTest, RemoveDeletesThePlaceOnce) {
    auto home = PlaceDataTable().insert(place("Home", "40.7", "-74"));
    auto work = PlaceDataTable().insert(place("Work", "40.8", "-73.9"));
    EXPECT_TRUE(PlaceDataTable().remove(home->p_id_));
    EXPECT_FALSE(PlaceDataTable().isExist(home->p_id_));
    EXPECT_TRUE(PlaceDataTable().isExist(work->p_id_));
    EXPECT_FALSE(PlaceDataTable().remove(home->p_id_));
    EXPECT_FALSE(PlaceDataTable().remove(""));
}
}  // namespace
