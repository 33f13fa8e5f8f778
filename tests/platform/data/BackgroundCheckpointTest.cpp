#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/data/SqliteDatabase.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
// A WAL database file of its own, written in commits of a few pages.
class BackgroundCheckpointTest : public DrivloTest {
protected:
    fs::path file() const { return home() / "log.sqlite"; }
    fs::path wal() const { return home() / "log.sqlite-wal"; }

    std::unique_ptr<SqliteDatabase> open() {
        std::string error;
        auto db = SqliteDatabase::open(file(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error);
        EXPECT_TRUE(db) << error;
        if (!db) return nullptr;
        EXPECT_EQ(db->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                           "CREATE TABLE IF NOT EXISTS row (data BLOB)"),
                  std::nullopt);
        return db;
    }
    static void commitSomePages(SqliteDatabase& db) {
        ASSERT_EQ(db.exec("INSERT INTO row VALUES (randomblob(3000)), (randomblob(3000)), (randomblob(3000))"),
                  std::nullopt);
    }
    static std::int64_t integer(SqliteDatabase& db, const std::string& sql) {
        SqliteStatement stmt(db.handle(), sql);
        EXPECT_EQ(stmt.step(), SQLITE_ROW) << sql << ": " << db.errorMessage();
        return stmt.columnInt64(0);
    }
};

TEST_F(BackgroundCheckpointTest, TheLogStaysNearTheThresholdOverManySaves) {
    auto db = open();
    ASSERT_TRUE(db->checkpointInBackground());
    EXPECT_EQ(integer(*db, "PRAGMA wal_autocheckpoint"), 0) << "SQLite's own checkpoint in the commit is off";
    auto pageSize = integer(*db, "PRAGMA page_size");

    constexpr int kCommits = 1000;  // at least 3,000 pages, three times the threshold
    for (int i = 0; i < kCommits; ++i) {
        commitSomePages(*db);
        db->waitForBackgroundCheckpoints();
    }
    // The log is written from its start again once a checkpoint has copied all of it.
    EXPECT_LT(fs::file_size(wal()), std::uintmax_t(WalCheckpointer::kThresholdPages + 50) * (pageSize + 24));
    EXPECT_EQ(integer(*db, "SELECT count(*) FROM row"), kCommits * 3);

    db.reset();
    auto again = open();
    EXPECT_EQ(integer(*again, "SELECT count(*) FROM row"), kCommits * 3);
}

TEST_F(BackgroundCheckpointTest, ClosingWhileACheckpointMayRunLosesNothing) {
    // Each round closes right after asking for a checkpoint, whatever the thread is doing then.
    int rows = 0;
    for (int round = 0; round < 5; ++round) {
        auto db = open();
        ASSERT_TRUE(db->checkpointInBackground());
        // Past the threshold (at least three pages a commit), then a little more.
        for (int i = 0; i < WalCheckpointer::kThresholdPages / 3 + 20; ++i, rows += 3) commitSomePages(*db);
    }
    auto db = open();
    EXPECT_EQ(integer(*db, "SELECT count(*) FROM row"), rows);
    SqliteStatement check(db->handle(), "PRAGMA integrity_check");
    ASSERT_EQ(check.step(), SQLITE_ROW);
    EXPECT_EQ(check.columnText(0), "ok");
}

TEST_F(BackgroundCheckpointTest, ADatabaseWithoutAFileKeepsSQLitesOwnCheckpoint) {
    std::string error;
    auto db = SqliteDatabase::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_FALSE(db->checkpointInBackground());
    EXPECT_EQ(integer(*db, "PRAGMA wal_autocheckpoint"), WalCheckpointer::kThresholdPages);
    db->waitForBackgroundCheckpoints();  // nothing to wait for, and no hang
}

// The container's store, saved well past the threshold: the backup's own full
// checkpoint is not refused by one of the thread's, and closing keeps every save.
TEST_F(StoreTest, ASavedStorePastTheLogThresholdCheckpointsAndClosesWhole) {
    const std::string text(3000, 'x');
    constexpr int kSaves = 1200;
    for (int i = 0; i < kSaves; ++i) {
        insertNote(text);
        ASSERT_FALSE(ctx().save());
    }
    ASSERT_EQ(ctx().checkpoint(), std::nullopt);
    EXPECT_EQ(fs::file_size(dir() / "Notes.sqlite-wal"), 0u);

    for (int i = 0; i < kSaves; ++i) {
        insertNote(text);
        ASSERT_FALSE(ctx().save());
    }
    reopen();
    EXPECT_EQ(titles(notes()).size(), std::size_t(2 * kSaves));
}
}  // namespace
