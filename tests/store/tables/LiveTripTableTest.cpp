/*
 * Checks the table of running trip summaries, where a trip has a row of type "first" for the
 * earlier reading and one of type "second" for the later. Insert fills these rows, and
 * updateMeters then rolls them forward as a new reading arrives, without adding rows. Lookups need
 * both the trip and the type. Each call uses a new table, so results are read back from the store.
 */
#include <gtest/gtest.h>

#include "store/tables/LiveTripTable.h"
#include "tests/store/StoreFixture.h"

namespace {
using LiveTripTableTest = StoreTest;

// The coordinates are the same for each summary, so a test that wants to see a position change has
// to set its own. The time is in seconds since 1970.
std::shared_ptr<MainViewData> summary(const std::string& tripId, const char* meters, double time,
                                      const std::string& type) {
    auto s = std::make_shared<MainViewData>();
    s->t_id_ = tripId;
    s->meters_ = Decimal::fromString(meters);
    s->latitude_ = Decimal::fromString("40.5");
    s->longitude_ = Decimal::fromString("-74.5");
    s->timeStamp_ = NSDate::dateWithTimeIntervalSince1970(time);
    s->type_ = type;
    return s;
}

TEST_F(LiveTripTableTest, InsertStoresTheRowOfItsType) {
    auto first = summary("tdr-1", "100", 10, "first");
    ASSERT_EQ(LiveTripTable().insert(first), first);
    LiveTripTable().insert(summary("tdr-1", "200", 20, "second"));

    auto stored = LiveTripTable().get("tdr-1", "first");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->t_id_, "tdr-1");
    EXPECT_EQ(stored->meters_, Decimal(100));
    EXPECT_EQ(stored->latitude_, Decimal::fromString("40.5"));
    EXPECT_EQ(stored->longitude_, Decimal::fromString("-74.5"));
    EXPECT_EQ(stored->timeStamp_, NSDate::dateWithTimeIntervalSince1970(10));
    EXPECT_EQ(stored->type_, "first");
    // Both rows belong to tdr-1, and the type alone decides which one is returned.
    EXPECT_EQ(LiveTripTable().get("tdr-1", "second")->meters_, Decimal(200));
    EXPECT_EQ(LiveTripTable().get("tdr-2", "first"), nullptr);
    EXPECT_EQ(LiveTripTable().insert(nullptr), nullptr);
}

TEST_F(LiveTripTableTest, UpdateMetersShiftsSecondIntoFirstAndStoresTheNewSummary) {
    LiveTripTable().insert(summary("tdr-1", "100", 10, "first"));
    LiveTripTable().insert(summary("tdr-1", "200", 20, "second"));
    // A row of another trip with the same type, there to reveal an update that forgets to filter
    // by trip.
    LiveTripTable().insert(summary("tdr-2", "900", 90, "second"));

    // The type is left empty because updateMeters decides which row receives the reading.
    auto latest = summary("tdr-1", "350", 35, "");
    latest->latitude_ = Decimal::fromString("41");
    // Before the call, first holds 100 at time 10 and second holds 200 at time 20. The old second
    // moves into first, giving 200 at 20, and the new reading fills second with 350 at 35. The 100
    // is dropped. The order matters: writing second before copying it would lose the 200.
    LiveTripTable().updateMeters(latest);

    auto first = LiveTripTable().get("tdr-1", "first");
    auto second = LiveTripTable().get("tdr-1", "second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->meters_, Decimal(200));
    EXPECT_EQ(first->timeStamp_, NSDate::dateWithTimeIntervalSince1970(20));
    EXPECT_EQ(second->meters_, Decimal(350));
    EXPECT_EQ(second->latitude_, Decimal(41));
    EXPECT_EQ(second->timeStamp_, NSDate::dateWithTimeIntervalSince1970(35));
    EXPECT_EQ(LiveTripTable().get("tdr-2", "second")->meters_, Decimal(900));
    EXPECT_EQ(LiveTripTable().getAll().size(), 3u);
}

TEST_F(LiveTripTableTest, UpdateMetersOfATripWithoutRowsWritesNothing) {
    LiveTripTable().updateMeters(summary("tdr-1", "350", 35, ""));
    LiveTripTable().updateMeters(nullptr);
    EXPECT_TRUE(LiveTripTable().getAll().empty());
    // An empty listing could still hide unsaved work, so the context is also checked for pending
    // changes.
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(LiveTripTableTest, UpdateWritesTheNewestRowOfTheTrip) {
    LiveTripTable().insert(summary("tdr-1", "100", 10, "first"));
    LiveTripTable().insert(summary("tdr-1", "200", 20, "second"));

    // The row at time 20 takes the new values and the one at time 10 keeps its 100. A trip without
    // rows, tdr-9 below, gives null and nothing is inserted.
    auto fresh = LiveTripTable().update(summary("tdr-1", "300", 30, "second"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->meters_, Decimal(300));
    EXPECT_EQ(LiveTripTable().get("tdr-1", "first")->meters_, Decimal(100));
    EXPECT_EQ(LiveTripTable().get("tdr-1", "second")->meters_, Decimal(300));
    EXPECT_EQ(LiveTripTable().update(summary("tdr-9", "1", 1, "first")), nullptr);
    EXPECT_EQ(LiveTripTable().getAll().size(), 2u);
}

TEST_F(LiveTripTableTest, RemoveDeletesOnlyTheRowsOfThatType) {
    LiveTripTable().insert(summary("tdr-1", "100", 10, "first"));
    LiveTripTable().insert(summary("tdr-1", "200", 20, "second"));
    // Meters and time differ from the stored row, so trip and type alone select what is deleted.
    EXPECT_TRUE(LiveTripTable().remove(summary("tdr-1", "0", 0, "first")));
    EXPECT_EQ(LiveTripTable().get("tdr-1", "first"), nullptr);
    EXPECT_NE(LiveTripTable().get("tdr-1", "second"), nullptr);
    EXPECT_FALSE(LiveTripTable().remove(summary("tdr-1", "0", 0, "first")));
}
}  // namespace
