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
