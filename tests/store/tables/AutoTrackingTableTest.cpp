/*
 * Checks a table that stores one on/off flag per trip. The tests build records with tracking(),
 * write them through the table and read the outcome back through new table objects. New objects
 * matter because a lookup by trip can leave its filter on the table it ran on, and resetAll then
 * works on the filtered rows, while setOn does not.
 */
#include <gtest/gtest.h>

#include "store/tables/AutoTrackingTable.h"
#include "tests/store/StoreFixture.h"

namespace {
using AutoTrackingTableTest = StoreTest;

std::shared_ptr<AutoTrackingData> tracking(const std::string& tripId, bool on) {
    auto d = std::make_shared<AutoTrackingData>();
    d->t_id_ = tripId;
    d->is_on_ = on;
    return d;
}

// Reads through a new table, so a filter left on the table under test cannot hide rows from the
// check.
std::vector<std::string> onTrips() {
    std::vector<std::string> on;
    for (const auto& d : AutoTrackingTable().getAll())
        if (d->is_on_) on.push_back(d->t_id_);
    return on;
}

TEST_F(AutoTrackingTableTest, InsertAndLookUpByTrip) {
    auto data = tracking("tdr-1", false);
    // Comparing shared pointers compares addresses, so insert must hand back the very object it
    // was given.
    ASSERT_EQ(AutoTrackingTable().insert(data), data);
    auto stored = AutoTrackingTable().get("tdr-1");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->t_id_, "tdr-1");
    EXPECT_FALSE(stored->is_on_);
    EXPECT_FALSE(AutoTrackingTable().isOn("tdr-1"));
    EXPECT_EQ(AutoTrackingTable().get("tdr-unknown"), nullptr);
    EXPECT_FALSE(AutoTrackingTable().isOn("tdr-unknown"));
    EXPECT_EQ(AutoTrackingTable().insert(nullptr), nullptr);
}

TEST_F(AutoTrackingTableTest, SetOnSwitchesOnOneTripAndOffTheOthers) {
    AutoTrackingTable().insert(tracking("tdr-1", true));
    AutoTrackingTable().insert(tracking("tdr-2", false));
    AutoTrackingTable().insert(tracking("tdr-3", false));

    AutoTrackingTable table;
    table.get("tdr-1");  // a lookup before must not narrow setOn
    // The record passed in carries false, yet tdr-2 ends up on: setOn takes only the trip from it.
    // The flags go from on, off, off to off, on, off.
    EXPECT_TRUE(table.setOn(tracking("tdr-2", false)));
    EXPECT_EQ(onTrips(), std::vector<std::string>{"tdr-2"});
    EXPECT_TRUE(AutoTrackingTable().isOn("tdr-2"));
    EXPECT_EQ(table.getOn()->t_id_, "tdr-2");
}

TEST_F(AutoTrackingTableTest, ResetAllSwitchesOffWhatTheRequestFinds) {
    AutoTrackingTable().insert(tracking("tdr-1", true));
    AutoTrackingTable().insert(tracking("tdr-2", true));

    AutoTrackingTable narrowed;
    // This lookup leaves the table filtered to tdr-1, so the resetAll that follows clears that row
    // and tdr-2 stays on.
    narrowed.get("tdr-1");
    EXPECT_TRUE(narrowed.resetAll());
    EXPECT_EQ(onTrips(), std::vector<std::string>{"tdr-2"});

    EXPECT_TRUE(AutoTrackingTable().resetAll());
    EXPECT_TRUE(onTrips().empty());
    EXPECT_EQ(AutoTrackingTable().getOn(), nullptr);
}

TEST_F(AutoTrackingTableTest, ResetWritesTheTripsRow) {
    AutoTrackingTable().insert(tracking("tdr-1", false));
    // Despite its name, reset copies the record's flag into the trip's row, so passing true turns
    // an off row on. A trip without a row, tdr-9, gives false and no row is added, so the count
    // stays 1.
    EXPECT_TRUE(AutoTrackingTable().reset(tracking("tdr-1", true)));
    EXPECT_TRUE(AutoTrackingTable().isOn("tdr-1"));
    EXPECT_FALSE(AutoTrackingTable().reset(tracking("tdr-9", true)));
    EXPECT_EQ(AutoTrackingTable().getAll().size(), 1u);
}

TEST_F(AutoTrackingTableTest, RemoveDeletesTheTripsRow) {
    AutoTrackingTable().insert(tracking("tdr-1", false));
    AutoTrackingTable().insert(tracking("tdr-2", false));
    auto row = AutoTrackingTable().get("tdr-1");
    EXPECT_TRUE(AutoTrackingTable().remove(row));
    EXPECT_EQ(AutoTrackingTable().get("tdr-1"), nullptr);
    EXPECT_NE(AutoTrackingTable().get("tdr-2"), nullptr);
    // The copy read before the deletion still names tdr-1, but its row is gone, so a second
    // removal reports false.
    EXPECT_FALSE(AutoTrackingTable().remove(row));
    EXPECT_FALSE(AutoTrackingTable().remove(nullptr));
}

TEST_F(AutoTrackingTableTest, EmptyTableAnswersFalse) {
    EXPECT_FALSE(AutoTrackingTable().setOn(tracking("tdr-1", true)));
    EXPECT_FALSE(AutoTrackingTable().resetAll());
    EXPECT_TRUE(AutoTrackingTable().getAll().empty());
}
}  // namespace
