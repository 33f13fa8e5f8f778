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
        // The model's tables made otherwise: each would refuse or change the
        // application's rows while every name is the model's.
        {R"(UPDATE sqlite_schema SET sql = replace(sql, '"ratio" REAL)', '"ratio" REAL, CHECK (_pk <= 3))')
              WHERE name = 'Note')",
         "table \"Note\" has a constraint of its own: \"CHECK (_pk <= 3)\""},
        {R"(UPDATE sqlite_schema SET sql = replace(sql, '"title" TEXT', '"title" TEXT CHECK (length(title) < 3)')
              WHERE name = 'Note')",
         "table \"Note\" defines a column otherwise than this application: \"\"title\" TEXT CHECK"},
        {R"(UPDATE sqlite_schema SET sql = replace(sql, '"count" INTEGER', '"count" INTEGER NOT NULL DEFAULT 0')
              WHERE name = 'Note')",
         "defines a column otherwise than this application: \"\"count\" INTEGER NOT NULL DEFAULT 0\""},
        {R"(UPDATE sqlite_schema SET sql = replace(sql, '"title" TEXT', '"title" TEXT COLLATE NOCASE')
              WHERE name = 'Note')",
         "defines a column otherwise"},
        {R"(UPDATE sqlite_schema SET sql = replace(sql, '"name" TEXT', '"name" INTEGER') WHERE name = 'Tag')",
         "table \"Tag\" defines a column otherwise"},
        {R"(UPDATE sqlite_schema SET sql = replace(sql, '"name" TEXT', '"name" TEXT REFERENCES "Note" ON DELETE CASCADE')
              WHERE name = 'Tag')",
         "table \"Tag\" defines a column otherwise"},
        {R"(UPDATE sqlite_schema SET sql = sql || ' STRICT' WHERE name = 'Tag')", "table \"Tag\" has options of its own"},
        {R"(UPDATE sqlite_schema SET sql = replace(sql, '"title" TEXT', 'title TEXT GENERATED ALWAYS AS (1)')
              WHERE name = 'Note')",
         "defines a column otherwise"},
        {R"(UPDATE sqlite_schema SET sql = 'CREATE TABLE sqlite_sequence(name,seq,CHECK(seq<3))'
              WHERE name = 'sqlite_sequence')",
         "a table \"sqlite_sequence\" of its own"},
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
            // A statement of the schema is changed in place, as a forged file may have it.
            ASSERT_EQ(db->exec(std::string("PRAGMA writable_schema = ON; ") + c.sql), std::nullopt);
        }
        const auto refusal = NSPersistentContainer::validateStoreFile(file, model);
        ASSERT_TRUE(refusal);
        EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
    }
}

// SQLite keeps each statement as it was written: the same table and index
// written with other spacing, letter case, quotes or comments, or without the
// columns a later model version adds, is still the store the model makes.
TEST_F(StoreTest, TheModelsStatementsWrittenOtherwiseAreAccepted) {
    const char* const rewritten[] = {
        R"(UPDATE sqlite_schema SET sql = 'create table [note]( `_PK` integer   primary key autoincrement,'
              || ' "Title" text /* the title */, "created" REAL, "amount" TEXT, "count" INTEGER -- counted
              , "done" INTEGER, "ratio" REAL )' WHERE name = 'Note')",
        R"(UPDATE sqlite_schema SET sql = 'CREATE INDEX "Note_title_index" ON [note] ( `TITLE` )'
              WHERE name = 'Note_title_index')",
    };
    const auto model = indexedModel();
    NSPersistentContainer made("Notes", model, dir() / "other");
    ASSERT_FALSE(made.loadPersistentStores());
    made.close();
    const auto file = dir() / "other" / "Notes.sqlite";
    {
        std::string error;
        auto db = SqliteDatabase::open(file, SQLITE_OPEN_READWRITE, &error);
        ASSERT_TRUE(db) << error;
        for (const char* sql : rewritten)
            ASSERT_EQ(db->exec(std::string("PRAGMA writable_schema = ON; ") + sql), std::nullopt) << sql;
    }
    EXPECT_EQ(NSPersistentContainer::validateStoreFile(file, model), std::nullopt);

    // An older version's store, without the column the model added since.
    auto newer = model;
    newer.version = 2;
    newer.entities[1].attributes.push_back({"colour", NSAttributeType::String});
    EXPECT_EQ(NSPersistentContainer::validateStoreFile(file, newer), std::nullopt);
}
}  // namespace
