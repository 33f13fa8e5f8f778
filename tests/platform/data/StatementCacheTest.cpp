/*
 * Checks that a statement kept for reuse carries nothing from one use into the next. The fixture
 * makes a new cache.sqlite with the rows a/1 and b/2, and the tests run SQL on it through
 * CachedStatement and execCached. A CachedStatement holds its statement until the end of its
 * scope, so the inner blocks decide when one is returned and when two are out at once.
 */
#include <gtest/gtest.h>

#include "platform/data/SqliteDatabase.h"
#include "tests/platform/data/DataTestSupport.h"

namespace {
class StatementCacheTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        std::string error;
        db_ = SqliteDatabase::open(home() / "cache.sqlite", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error);
        ASSERT_TRUE(db_) << error;
        ASSERT_FALSE(db_->exec("CREATE TABLE t (k TEXT, v INTEGER); INSERT INTO t VALUES ('a', 1), ('b', 2)"));
    }
    // The values of k, in order, through the cached statement.
    std::vector<std::int64_t> valuesOf(const std::string& key) {
        CachedStatement stmt(*db_, "SELECT v FROM t WHERE k = ? ORDER BY v");
        // An empty key skips the bind. SQL's k = NULL matches no row, so the result is empty
        // unless a binding of an earlier use is still there.
        if (!key.empty()) stmt->bind(1, key);
        std::vector<std::int64_t> values;
        while (stmt->step() == SQLITE_ROW) values.push_back(stmt->columnInt64(0));
        return values;
    }
    std::unique_ptr<SqliteDatabase> db_;
};
}  // namespace

TEST_F(StatementCacheTest, AKeptStatementAnswersEachUseWithItsOwnBindings) {
    EXPECT_EQ(valuesOf("a"), std::vector<std::int64_t>{1});
    EXPECT_EQ(valuesOf("b"), std::vector<std::int64_t>{2});
    // An unbound parameter is NULL again, not the last use's value.
    EXPECT_EQ(valuesOf(""), std::vector<std::int64_t>{});
}

TEST_F(StatementCacheTest, AStatementLeftAfterOneRowHoldsNoLockOnceReturned) {
    {
        CachedStatement stmt(*db_, "SELECT v FROM t ORDER BY v");
        ASSERT_EQ(stmt->step(), SQLITE_ROW);  // more rows wait; the statement is still reading
    }
    // A write from another connection needs every reader of this one gone.
    std::string error;
    auto other = SqliteDatabase::open(home() / "cache.sqlite", SQLITE_OPEN_READWRITE, &error);
    ASSERT_TRUE(other) << error;
    EXPECT_FALSE(db_->execCached("BEGIN IMMEDIATE"));
    EXPECT_FALSE(db_->execCached("COMMIT"));
    EXPECT_FALSE(other->exec("DROP TABLE t"));
}

TEST_F(StatementCacheTest, TheSameTextLentTwiceAtOnceGivesTwoStatements) {
    CachedStatement outer(*db_, "SELECT v FROM t ORDER BY v");
    ASSERT_EQ(outer->step(), SQLITE_ROW);
    EXPECT_EQ(outer->columnInt64(0), 1);
    {
        // Were both handles one statement, this step would move the outer walk on and read 2
        // instead of 1.
        CachedStatement inner(*db_, "SELECT v FROM t ORDER BY v");
        ASSERT_EQ(inner->step(), SQLITE_ROW);
        EXPECT_EQ(inner->columnInt64(0), 1);
    }
    ASSERT_EQ(outer->step(), SQLITE_ROW);
    EXPECT_EQ(outer->columnInt64(0), 2) << "the outer walk goes on where it was";
}

TEST_F(StatementCacheTest, TextThatDoesNotPrepareReportsItsErrorEveryTime) {
    // The second round asks for the same text after a failure, so a failed prepare must not leave
    // an entry behind that answers differently.
    for (int i = 0; i < 2; ++i) {
        auto failure = db_->execCached("SELEC nothing");
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find("syntax error"), std::string::npos) << *failure;
    }
}
