#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data/SqliteDatabase.h"
#include "tests/platform/data/DataTestSupport.h"

namespace {
// The notes model with an index on the notes' titles.
NSManagedObjectModel indexedModel() {
    auto model = notesModel();
    model.entities[0].indexes.push_back({{"title"}});
    return model;
}

// A store file carries only what its model makes: a trigger, a view, a table,
// column or index of the file's own would run or answer with the
// application's rights once the file is taken as a store.
TEST_F(StoreTest, AStoreWithSchemaObjectsOfItsOwnIsRefused) {
    struct Case {
        const char* sql;
        const char* refusal;
    };
    const Case cases[] = {
        {"CREATE TRIGGER \"wipe\" AFTER INSERT ON \"Note\" BEGIN DELETE FROM \"Note\"; END",
         "a trigger \"wipe\" of its own"},
        {"CREATE VIEW \"Recent\" AS SELECT * FROM \"Note\"", "a view \"Recent\" of its own"},
        {"CREATE TABLE \"Extra\" (x)", "a table \"Extra\" of its own"},
        {"ALTER TABLE \"Note\" ADD COLUMN \"secret\" TEXT", "column \"secret\" of its own"},
        {"CREATE INDEX \"Note_count_index\" ON \"Note\" (\"count\")", "an index \"Note_count_index\" of its own"},
        {"DROP INDEX \"Note_title_index\"; CREATE INDEX \"Note_title_index\" ON \"Note\" (\"count\")",
         "index \"Note_title_index\" is not the one"},
        {"DROP INDEX \"Note_title_index\"; CREATE INDEX \"Note_title_index\" ON \"Note\" (\"title\") WHERE done",
         "index \"Note_title_index\" is not the one"},
        {"CREATE TRIGGER \"t\x1b[31m\" AFTER INSERT ON \"Tag\" BEGIN SELECT 1; END", "a trigger \"t?[31m\""},
    };
    const auto model = indexedModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto folder = home() / ("case" + std::to_string(&c - cases));
        std::filesystem::create_directories(folder);
        NSPersistentContainer made("Notes", model, folder);
        ASSERT_FALSE(made.loadPersistentStores());
        made.close();
        const auto file = folder / "Notes.sqlite";
        ASSERT_EQ(NSPersistentContainer::validateStoreFile(file, model), std::nullopt) << "as the model made it";
        {
            std::string error;
            auto db = SqliteDatabase::open(file, SQLITE_OPEN_READWRITE, &error);
            ASSERT_TRUE(db) << error;
            ASSERT_EQ(db->exec(c.sql), std::nullopt);
        }
        const auto refusal = NSPersistentContainer::validateStoreFile(file, model);
        ASSERT_TRUE(refusal);
        EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
    }
}
}  // namespace
