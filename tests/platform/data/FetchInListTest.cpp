#include <gtest/gtest.h>

#include "tests/platform/data/DataTestSupport.h"

namespace {
using Strings = std::vector<std::string>;
}  // namespace

TEST_F(StoreTest, AnInListMatchesItsTextsExactlyInStoreOrder) {
    const Strings stored = {"b", "a \"quoted\" \\ one", "Zürich", "c", "b", "A"};
    for (const auto& title : stored) insertNote(title);
    ASSERT_FALSE(ctx().save());

    struct Case {
        Strings texts;
        Strings expected;
    };
    // A list far longer than the table is tested row by row, not looked up.
    Strings longList = {"a", "Zürich", "a \"quoted\" \\ one"};
    for (int i = 0; i < 100; ++i) longList.push_back("n" + std::to_string(i));
    const Case cases[] = {
        {longList, {"a \"quoted\" \\ one", "Zürich"}},
        {{"c", "b"}, {"b", "c", "b"}},
        {{"a \"quoted\" \\ one", "Zürich"}, {"a \"quoted\" \\ one", "Zürich"}},
        {{"b", "a \"quoted\" \\ one"}, {"b", "a \"quoted\" \\ one", "b"}},  // plain, then one to escape
        {{"a"}, {}},  // case matters, as in every comparison
        {{}, {}},
        {{"nothing", "stored"}, {}},
    };
    for (const auto& c : cases) {
        auto request = notes(NSPredicate::in("title", c.texts));
        EXPECT_EQ(titles(request), c.expected) << request.predicate->description();
        EXPECT_EQ(ctx().countForFetchRequest(request), c.expected.size());
    }
}

TEST_F(StoreTest, AnInListJoinsOtherConditionsAndManyTexts) {
    Strings many;
    for (int i = 0; i < 40000; ++i) many.push_back("t" + std::to_string(i));
    for (const char* title : {"t7", "t39999", "t40000"}) insertNote(title)->setValue("count", std::int64_t(1));
    insertNote("t8");
    ASSERT_FALSE(ctx().save());

    auto request = notes(NSPredicate::andPredicates(
        {NSPredicate::in("title", many), NSPredicate::equals("count", std::int64_t(1))}));
    EXPECT_EQ(titles(request), (Strings{"t7", "t39999"}));
}

TEST_F(StoreTest, AnInListOnAnAttributeThatIsNoTextIsRefused) {
    insertNote("x");
    EXPECT_EQ(ctx().executeFetchRequest(notes(NSPredicate::in("count", {"1"}))), std::nullopt);
    EXPECT_EQ(ctx().executeFetchRequest(notes(NSPredicate::in("missing", {"1"}))), std::nullopt);
    EXPECT_EQ(NSPredicate::in("title", {"a", "b"})->description(), "title IN {\"a\", \"b\"}");
}

// A long list read by scanning the table is tested on the rows SQLite gives
// where it stands at the top or under the top AND and no limit applies, and
// inside the SQL elsewhere: the rows are the same either way, for objects and
// for values (which never show the listed column they did not ask for).
TEST_F(StoreTest, ALongListGivesTheSameRowsWhereverItStands) {
    for (const char* title : {"a", "b", "c", "d", "b"}) insertNote(title);
    ctx().executeFetchRequest(notes(NSPredicate::equals("title", std::string("c"))))->front()->setValue(
        "count", std::int64_t(2));
    ASSERT_FALSE(ctx().save());
    Strings longList = {"b", "c"};
    for (int i = 0; i < 100; ++i) longList.push_back("n" + std::to_string(i));
    const auto listed = [&] { return NSPredicate::in("title", longList); };
    const auto counted = [] { return NSPredicate::equals("count", std::int64_t(2)); };

    struct Case {
        const char* name;
        std::shared_ptr<NSPredicate> predicate;
        std::optional<std::size_t> limit;
        Strings expected;
    };
    const Case cases[] = {
        {"alone", listed(), std::nullopt, {"b", "c", "b"}},
        {"under AND", NSPredicate::andPredicates({counted(), listed()}), std::nullopt, {"c"}},
        {"under OR", NSPredicate::orPredicates({listed(), NSPredicate::equals("title", std::string("a"))}),
         std::nullopt, {"a", "b", "c", "b"}},
        {"with a limit", listed(), 2, {"b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = notes(c.predicate);
        request.fetchLimit = c.limit;
        EXPECT_EQ(titles(request), c.expected);
        EXPECT_EQ(ctx().countForFetchRequest(request), c.expected.size());
        request.propertiesToFetch = {"count", "title"};
        auto values = ctx().executeValuesFetchRequest(request);
        ASSERT_TRUE(values);
        Strings fetched;
        for (const auto& row : *values) {
            EXPECT_EQ(row.size(), 2u);
            fetched.push_back(std::get<std::string>(row[1]));
        }
        EXPECT_EQ(fetched, c.expected);
    }
}
