/*
 * Checks that the indexes a model declares are made in the store file and used by SQLite for
 * lookups. planOf builds the SQL for a fetch with FetchQuery and asks SQLite for its plan on a
 * separate read-only connection, so the tests search the plan text for an index name or a table
 * scan. Reopening the store with and without indexes stands for a newer and an earlier build
 * sharing one file.
 */
#include <gtest/gtest.h>

#include "platform/data/FetchQuery.h"
#include "platform/data/SqliteDatabase.h"
#include "tests/platform/data/DataTestSupport.h"

namespace {
NSManagedObjectModel indexedNotesModel() {
    auto model = notesModel();
    model.entities[0].indexes = {{{"title"}}, {{"count", "created"}}};
    return model;
}

// What SQLite plans for the fetch, on a connection of its own.
std::string planOf(const std::filesystem::path& file, const NSManagedObjectModel& model,
                   const NSFetchRequest& request) {
    std::string error;
    auto db = SqliteDatabase::open(file, SQLITE_OPEN_READONLY, &error);
    if (!db) return "<" + error + ">";
    // The entity must be in the model, because the result of indexOfEntity is dereferenced
    // unchecked.
    auto query = FetchQuery::select(model.entities[*model.indexOfEntity(request.entityName)], request, &error);
    if (!query) return "<" + error + ">";
    SqliteStatement stmt(db->handle(), "EXPLAIN QUERY PLAN " + query->sql);
    // SQLite counts parameters from 1, the vector from 0.
    for (size_t i = 0; i < query->bindings.size(); ++i) stmt.bind(int(i) + 1, query->bindings[i]);
    // Column 3 of EXPLAIN QUERY PLAN holds the readable detail; the columns before it only number
    // and link the steps.
    std::string plan;
    while (stmt.step() == SQLITE_ROW) plan += stmt.columnText(3) + "\n";
    return plan;
}

NSFetchRequest noteWhere(const std::string& key, NSAttributeValue value) {
    NSFetchRequest request{"Note"};
    request.predicate = NSPredicate::equals(key, std::move(value));
    return request;
}
}  // namespace

TEST_F(StoreTest, LookupsByAnIndexedAttributeUseItsIndexOthersReadTheTable) {
    reopen(indexedNotesModel());
    insertNote("a");
    ASSERT_FALSE(ctx().save());

    struct Case {
        NSFetchRequest request;
        const char* expected;
    };
    // A lookup by "count" alone can use the index on count and created because count comes first
    // in it. No index covers "ratio", so that plan is a scan.
    const Case cases[] = {
        {noteWhere("title", std::string("a")), "USING INDEX Note_title_index"},
        {noteWhere("count", std::int64_t(3)), "USING INDEX Note_count_created_index"},
        {noteWhere("ratio", 0.5), "SCAN Note"},
    };
    for (const auto& c : cases) {
        auto plan = planOf(container().storeURL(), indexedNotesModel(), c.request);
        EXPECT_NE(plan.find(c.expected), std::string::npos) << c.request.predicate->description() << "\n" << plan;
    }
}

TEST_F(StoreTest, AStoreOfAnEarlierBuildGainsTheIndexesAndStaysReadableByThatBuild) {
    insertNote("before");
    ASSERT_FALSE(ctx().save());
    const auto title = noteWhere("title", std::string("before"));
    // Shows that the store has no such index yet, so the match after reopening must come from the
    // indexed model.
    ASSERT_EQ(planOf(container().storeURL(), notesModel(), title).find("USING INDEX"), std::string::npos);

    reopen(indexedNotesModel());
    // The query is built from the model without indexes and still uses one: the plan depends on
    // what the file holds, not on the model that wrote the SQL.
    EXPECT_NE(planOf(container().storeURL(), notesModel(), title).find("USING INDEX Note_title_index"),
              std::string::npos);

    // The earlier build: same version, no indexes. It opens the file and writes,
    // and the index keeps up with its writes.
    reopen(notesModel());
    insertNote("after");
    ASSERT_FALSE(ctx().save());
    reopen(indexedNotesModel());
    EXPECT_EQ(titles(noteWhere("title", std::string("after"))), (std::vector<std::string>{"after"}));
    EXPECT_EQ(titles(noteWhere("title", std::string("before"))), (std::vector<std::string>{"before"}));
}

TEST_F(DrivloTest, AnIndexMustNameAttributesOfItsEntity) {
    auto model = notesModel();
    // Entity 1 is Tag; "title" belongs to Note, so the name must be looked up in the index's own
    // entity.
    model.entities[1].indexes = {{{"title"}}};
    auto error = model.validationError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("\"title\""), std::string::npos) << *error;
    model.entities[1].indexes = {{{}}};
    EXPECT_TRUE(model.validationError());
}
