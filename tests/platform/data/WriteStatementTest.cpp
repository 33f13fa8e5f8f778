/*
 * Checks that inserted and updated values reach their own columns when writes name the same
 * columns in changing order. The inserts of kInserts and the updates of two notes run once on the
 * fixture's store and once more after reopen, which gives a new connection. stored then reads
 * everything back as short texts, so a value in the wrong column shows up as a changed or missing
 * part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/NSManagedObjectContext.h"
#include "tests/platform/data/DataTestSupport.h"

namespace {
using Values = NSManagedObjectContext::AttributeValues;

// Writes naming the same columns in another order, or the same names on
// another entity, are other statements: each value must land in its own column.
const std::vector<std::pair<std::string, Values>> kInserts = {
    {"Note", {{"title", std::string("first")}, {"count", std::int64_t(1)}}},
    {"Note", {{"count", std::int64_t(2)}, {"title", std::string("second")}}},
    {"Note", {{"title", std::string("third")}, {"count", std::int64_t(3)}}},
    {"Tag", {{"name", std::string("tag")}}},
    {"Note", {{"title", std::string("fourth")}}},
    {"Note", {}},
};

// Each row as "title/count" for notes and "name" for tags, in insertion order.
std::vector<std::string> stored(NSManagedObjectContext& ctx) {
    std::vector<std::string> out;
    // Notes are all listed before tags, whatever order they were inserted in. The fetch has no
    // sort descriptor, so the expected lists rely on rows coming back in insertion order.
    for (const char* entity : {"Note", "Tag"}) {
        auto rows = ctx.executeFetchRequest(NSFetchRequest{entity});
        // A failed fetch becomes a value that no expected list contains, so it can't be mistaken
        // for an empty store.
        if (!rows) return {"<failed>"};
        for (const auto& row : *rows) {
            if (std::string(entity) == "Tag") {
                out.push_back(row->stringValue("name").value_or("<nil>"));
                continue;
            }
            auto count = row->integerValue("count");
            out.push_back(row->stringValue("title").value_or("<nil>") + "/" +
                          (count ? std::to_string(*count) : std::string("<nil>")));
        }
    }
    return out;
}
}  // namespace

TEST_F(StoreTest, WritesOfTheSameColumnsInAnyOrderLandInTheirColumnsBeforeAndAfterReopening) {
    // The second round runs on a new connection: nothing of the first may be reused.
    for (int round = 0; round < 2; ++round) {
        if (round) reopen();
        for (const auto& [entity, values] : kInserts)
            ASSERT_TRUE(ctx().insertNewObjectForEntityForName(entity, values)) << entity;
        ASSERT_FALSE(ctx().save());
    }
    const std::vector<std::string> once = {"first/1", "second/2", "third/3", "fourth/<nil>", "<nil>/<nil>"};
    std::vector<std::string> expected = once;
    // Each round adds five notes and one tag. With notes listed first, the result is the five
    // notes twice and then both tags, 12 entries in all.
    expected.insert(expected.end(), once.begin(), once.end());
    expected.insert(expected.end(), {"tag", "tag"});
    EXPECT_EQ(stored(ctx()), expected);
}

TEST_F(StoreTest, UpdatesOfTheSameColumnsInAnyOrderLandInTheirColumnsBeforeAndAfterReopening) {
    for (int round = 0; round < 2; ++round) {
        if (round) reopen();
        auto rows = ctx().executeFetchRequest(NSFetchRequest{"Note"});
        ASSERT_TRUE(rows);
        // Only the first round finds no notes and makes them; the second updates the same two rows
        // on its new connection.
        if (rows->empty()) {
            insertNote("a");
            insertNote("b");
            rows = ctx().executeFetchRequest(NSFetchRequest{"Note"});
            ASSERT_TRUE(rows && rows->size() == 2u);
        }
        // Round 0 writes x0/1 and y0/2, round 1 writes x1/11 and y1/12. The two rows name title
        // and count in opposite order, so a statement reused by column set alone would swap text
        // and number in one of them.
        const std::int64_t base = round * 10;
        (*rows)[0]->setValues({{"title", std::string("x") + std::to_string(round)}, {"count", base + 1}});
        (*rows)[1]->setValues({{"count", base + 2}, {"title", std::string("y") + std::to_string(round)}});
        ASSERT_FALSE(ctx().save());
    }
    // One more reopen makes the comparison read from the file rather than from objects still held
    // by the context.
    reopen();
    EXPECT_EQ(stored(ctx()), (std::vector<std::string>{"x1/11", "y1/12"}));
}
