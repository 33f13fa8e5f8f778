/*
 * Makes the store reject new trips, routes and places, then checks that each insert reports the
 * refusal. SetUp rewrites the schema in the closed store file through SQLite itself and opens the
 * store again. The test then runs one insert per table and expects three signs of failure: a null
 * result, a log line with SQLite's reason, and one more in the count of refused rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/SystemLog.h"
#include "store/LocationRecords.h"
#include "store/TableSupport.h"
#include "store/tables/PlaceDataTable.h"
#include "store/tables/TripDataTable.h"
#include "store/tables/TripRouteDataTable.h"
#include "tests/store/StoreFixture.h"

namespace {
using ::testing::Contains;
using ::testing::HasSubstr;

// A store whose trip, route and place tables refuse every new row, as a
// store file made elsewhere may: the rows the application makes must never
// be lost without a word.
class RefusedRowsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        const auto file = delegate().persistentContainer()->storeURL();
        // The store is closed before SQLite edits the file and opened again afterwards, so that
        // the changed schema is the one read.
        delegate().closeStore();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The stored CREATE TABLE text loses its last character, the closing parenthesis, and
        // gains a constraint and a new one: (a, b) becomes (a, b, CHECK (_pk < 0)). SQLite refuses
        // such writes to sqlite_schema unless writable_schema is on.
        const char* const refuseAll = R"(PRAGMA writable_schema = ON;
            UPDATE sqlite_schema SET sql = substr(sql, 1, length(sql) - 1) || ', CHECK (_pk < 0))'
            WHERE name IN ('TripDataRecord', 'TripRouteRecord', 'PlaceDataRecord'))";
        // EXPECT, not ASSERT, so that a failure here still reaches sqlite3_close.
        EXPECT_EQ(sqlite3_exec(db, refuseAll, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        EXPECT_EQ(sqlite3_changes(db), 3);
        sqlite3_close(db);
        ASSERT_TRUE(delegate().reopenStore());
    }
};

TEST_F(RefusedRowsTest, ATripRouteOrPlaceTheStoreRefusesIsToldWithTheStoresReason) {
    struct Case {
        const char* row;
        const char* table;
        std::function<bool()> insert;  // true when the table took the row
    };
    const Case cases[] = {
        {"a trip", "TripDataRecord",
         [] {
             auto trip = std::make_shared<TripData>();
             trip->tripName_ = "to work";
             return TripDataTable().insert(trip) != nullptr;
         }},
        {"a trip's route", "TripRouteRecord",
         [] {
             auto route = std::make_shared<TripRouteData>();
             route->t_id_ = "tdr-1";
             auto point = std::make_shared<ZVLocation>();
             point->latitude_ = 40.1;
             point->longitude_ = -74.1;
             route->locations_ = {point};
             return TripRouteDataTable().insert(route) != nullptr;
         }},
        {"a place", "PlaceDataRecord",
         [] {
             auto place = std::make_shared<PlaceData>();
             place->name_ = "Office";
             return PlaceDataTable().insert(place) != nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The count runs on from case to case, so each case compares with its own starting value.
        const auto refusedBefore = TableSupport::refusedRows();
        SystemLog::startCapture();
        EXPECT_FALSE(c.insert());
        SystemLog::stopCapture();
        EXPECT_THAT(SystemLog::captured(),
                    Contains(std::string("Drivlo could not store ") + c.row + ": insert into \"" + c.table +
                             "\" failed: CHECK constraint failed: _pk < 0"));
        EXPECT_EQ(TableSupport::refusedRows(), refusedBefore + 1) << "a command ending now reports the failure";
    }
    // A refused trip must not linger where a fetch could still return it.
    EXPECT_TRUE(TripDataTable().getAll().empty());
}
}  // namespace
