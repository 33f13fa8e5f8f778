/*
 * Checks that a checkpoint moves all saved rows from the write-ahead log into the main store file,
 * and that it is refused while changes are unsaved or the store is closed. checkpoint() returns
 * the reason for a refusal, and nothing on success.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/data/DataTestSupport.h"

namespace fs = std::filesystem;

namespace {
TEST_F(StoreTest, ACheckpointLeavesTheWholeSavedStoreInTheMainFile) {
    insertNote("saved");
    ASSERT_FALSE(ctx().save());
    auto wal = dir() / "Notes.sqlite-wal";
    ASSERT_GT(fs::file_size(wal), 0u) << "the saved row waits in the -wal file";

    ASSERT_EQ(ctx().checkpoint(), std::nullopt);
    EXPECT_EQ(fs::file_size(wal), 0u);

    // The main file alone, as an archive would carry it.
    fs::create_directories(home() / "copy");
    // The -wal file is left behind on purpose: a row still waiting there would be missing from the
    // copy.
    fs::copy_file(container().storeURL(), home() / "copy" / "Notes.sqlite");
    // The name has to stay "Notes", so that the container opens the copied Notes.sqlite.
    NSPersistentContainer copy("Notes", notesModel(), home() / "copy");
    ASSERT_FALSE(copy.loadPersistentStores());
    auto rows = copy.viewContext()->executeFetchRequest(notes());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0]->stringValue("title"), "saved");
    copy.close();

    EXPECT_EQ(titles(notes()), std::vector<std::string>{"saved"}) << "the live store goes on as before";
}

TEST_F(StoreTest, ACheckpointIsRefusedWithUnsavedChangesOrAClosedStore) {
    insertNote("pending");
    auto refusal = ctx().checkpoint();
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("unsaved changes"), std::string::npos) << *refusal;
    EXPECT_TRUE(ctx().hasChanges()) << "the pending change is kept";
    // The refusal did no harm: the same change can still be saved.
    ASSERT_FALSE(ctx().save());
    EXPECT_EQ(titles(notes()), std::vector<std::string>{"pending"});

    container().close();
    auto closed = ctx().checkpoint();
    ASSERT_TRUE(closed);
    EXPECT_NE(closed->find("not open"), std::string::npos) << *closed;
}
}  // namespace
