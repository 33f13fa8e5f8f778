/*
 * Exercises the Dorod store through the app delegate: opening it, saving, closing and reopening,
 * fetching through a table object, and failing on a file that is no database. The tests share one
 * path: rows go into the context, saveContext() commits them, and closeStore() followed by
 * reopenStore() gives a context that knows just what reached the disk. Rows left unsaved are the
 * counterpart, since a fetch sees them at once but a reopened store does not. The last test builds
 * its own AppDelegateStore after planting a broken file where the database belongs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/NSPredicate.h"
#include "platform/foundation/Container.h"
#include "store/DorodModel.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "tests/store/StoreFixture.h"

namespace fs = std::filesystem;

namespace {
using AppDelegateStoreTest = StoreTest;

// Leaves the row pending: it reaches the disk with the next saveContext(). Callers may drop the
// returned pointer, because the context itself keeps the new row.
std::shared_ptr<NSManagedObject> insertPlace(NSManagedObjectContext& ctx, const std::string& id) {
    auto row = ctx.insertNewObjectForEntityForName(PlaceDataRecord::entityName);
    row->setValue("p_id", id);
    return row;
}

TEST_F(AppDelegateStoreTest, CreatesDorodWithItsCompanionFilesInApplicationSupport) {
    auto dir = Container::applicationSupportDirectory();
    EXPECT_EQ(delegate().persistentContainer()->storeURL(), dir / "Dorod.sqlite");
    // SQLite's write-ahead log keeps the -wal and -shm files beside the database, so they are
    // looked for while the store is still open.
    for (auto name : {"Dorod.sqlite", "Dorod.sqlite-wal", "Dorod.sqlite-shm"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(delegate().persistentContainer(), delegate().persistentContainer());
    for (const auto& entity : dorodModel().entities) {
        auto rows = context()->executeFetchRequest(NSFetchRequest{entity.name});
        ASSERT_TRUE(rows) << entity.name;
        EXPECT_TRUE(rows->empty());
    }
}

TEST_F(AppDelegateStoreTest, SaveWithNothingChangedWritesNothing) {
    auto wal = Container::applicationSupportDirectory() / "Dorod.sqlite-wal";
    insertPlace(*context(), "pdr-1");
    delegate().saveContext();
    // The baseline is taken after the first save, so it already holds the insert. Size alone would
    // not do: SQLite can reuse the log from its start and leave the length as it was, hence the
    // time stamp too.
    auto before = fs::file_size(wal);
    auto stamp = fs::last_write_time(wal);
    delegate().saveContext();
    EXPECT_EQ(fs::file_size(wal), before);
    EXPECT_EQ(fs::last_write_time(wal), stamp);
}

TEST_F(AppDelegateStoreTest, ReopenedStoreFindsWhatWasSavedAndNotWhatWasPending) {
    insertPlace(*context(), "pdr-saved");
    delegate().saveContext();
    insertPlace(*context(), "pdr-pending");
    // Closing without a save has to drop the pending row, not commit it on the way out.
    delegate().closeStore();
    EXPECT_EQ(AppCentral::instance().getContext(), nullptr);
    ASSERT_TRUE(delegate().reopenStore());
    auto rows = TableSupport::fetch(AppCentral::instance().getContext(), PlaceDataRecord::fetchRequest());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->stringValue("p_id"), std::optional<std::string>("pdr-saved"));
}

// Names an earlier build stored with a no-break space for a typed one read
// back with plain spaces once the store is opened again; other texts (a
// place's address, a merchant's identifier) keep theirs.
TEST_F(AppDelegateStoreTest, TypedNoBreakSpacesInCatalogueNamesArePlainAfterReopening) {
    struct Row {
        const char* entity;
        const char* column;
        const char* stored;
        const char* read;
    };
    // The m_id and address rows are the counterexamples whose no-break spaces must survive. A
    // trailing one turns into a trailing plain space and is not trimmed.
    const std::vector<Row> rows = {
        {"MerchantDataRecord", "name", "Capitol\u00A0Fuel\u00A0", "Capitol Fuel "},
        {"MerchantDataRecord", "address1", "2\u00A0Capitol\u00A0Ave", "2 Capitol Ave"},
        {"MerchantDataRecord", "m_id", "mdr-\u00A0", "mdr-\u00A0"},
        {"VehicleDataRecord", "name", "Blue\u00A0Van", "Blue Van"},
        {"VehicleDataRecord", "model", "Transit\u00A0Connect", "Transit Connect"},
        {"PlaceDataRecord", "address", "1\u00A0Main\u00A0St", "1\u00A0Main\u00A0St"},
    };
    for (const auto& row : rows)
        context()->insertNewObjectForEntityForName(row.entity)->setValue(row.column, std::string(row.stored));
    delegate().saveContext();
    delegate().closeStore();
    ASSERT_TRUE(delegate().reopenStore());
    for (const auto& row : rows) {
        auto found = AppCentral::instance().getContext()->executeFetchRequest(NSFetchRequest{row.entity});
        ASSERT_TRUE(found);
        std::vector<std::string> texts;
        // Each row was inserted as an object of its own with one column set, so a fetch by entity
        // also returns its neighbours. For MerchantDataRecord.name three objects come back and two
        // have no name; skipping those leaves the single text compared below.
        for (const auto& object : *found)
            if (auto text = object->stringValue(row.column)) texts.push_back(*text);
        EXPECT_EQ(texts, std::vector<std::string>{row.read}) << row.entity << "." << row.column;
    }
    EXPECT_FALSE(AppCentral::instance().getContext()->hasChanges()) << "the repair is saved";
}

// A table object keeps its request: what one call set, the next call uses.
class PlaceProbeTable : public SharedRequestTable {
public:
    PlaceProbeTable() : SharedRequestTable(PlaceDataRecord::entityName) {}
    size_t countWithId(const std::string& id) {
        // Assigned to the inherited request and not cleared afterwards, which is what
        // countAsLeft() makes visible.
        request_.predicate = NSPredicate::equals("p_id", id);
        return fetch().size();
    }
    size_t countAsLeft() { return fetch().size(); }
};

TEST_F(AppDelegateStoreTest, SharedRequestTableCarriesItsPredicateOver) {
    for (auto id : {"pdr-a", "pdr-b", "pdr-c"}) insertPlace(*context(), id);
    PlaceProbeTable kept;
    EXPECT_EQ(kept.countAsLeft(), 3u);
    EXPECT_EQ(kept.countWithId("pdr-b"), 1u);
    EXPECT_EQ(kept.countAsLeft(), 1u) << "the last predicate stays on the kept request";
    EXPECT_EQ(PlaceProbeTable().countAsLeft(), 3u) << "a new table starts without one";
}

TEST_F(AppDelegateStoreTest, FetchesSeeUnsavedInsertsThroughEveryTable) {
    insertPlace(*context(), "pdr-unsaved");
    EXPECT_TRUE(context()->hasChanges());
    EXPECT_EQ(PlaceProbeTable().countWithId("pdr-unsaved"), 1u);
}

using AppDelegateStoreDeathTest = DrivloTest;

TEST_F(AppDelegateStoreDeathTest, AStoreThatCannotLoadEndsTheProcessWithItsLogLineAndAClearError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto file = Container::applicationSupportDirectory() / "Dorod.sqlite";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the store tries to open it.
    std::ofstream(file) << "this is not a database, it is a note about one";
    // The log line, then the error for the person at the terminal, then a failure status.
    EXPECT_EXIT(AppDelegateStore().persistentContainer(), testing::ExitedWithCode(1),
                "Unresolved error .*Dorod\\.sqlite.*\n"
                "Drivlo cannot open its store \".*/Dorod\\.sqlite\": cannot load the store .*: file is not a database");
}
}  // namespace
