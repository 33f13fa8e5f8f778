/*
 * Makes a restore or an undo fail partway and checks that the live store, the undo copy and the
 * set of store files come back as they were. FaultyRestoreProcess, handed to a RestoreController,
 * fails one chosen file move or the first reopening. Snapshots are taken with the store closed,
 * and the store is reopened before each run. Two tests raise the number of the failing move until
 * a run gets past them all, so they adapt to however many moves the code makes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Container.h"
#include "platform/foundation/NSFileManager.h"
#include "store/AppCentral.h"
#include "store/backup/BackupProcess.h"
#include "store/backup/RestoreController.h"
#include "tests/store/backup/BackupFixture.h"

namespace fs = std::filesystem;

namespace {
using Names = std::vector<std::string>;

// A restore whose n-th file move fails (once), or whose first reopening fails.
class FaultyRestoreProcess : public RestoreProcess {
public:
    int failMove = 0;  // 1-based; 0: none
    bool failFirstReopen = false;
    // The failed opening leaves a "-wal" file of the new store behind.
    bool leaveWal = false;
    int moves = 0;
    // Stays false when the run made fewer than failMove moves, which is how the loops below know
    // that they have tried every step.
    bool moveFailed = false;

    bool renameFileFrom(const std::string& from, const std::string& to) override {
        // The count also takes in the moves that put files back. With failMove 2, move 1 is real,
        // move 2 returns false without touching the disk, and move 3 onwards is real again, so the
        // rollback itself can succeed.
        if (++moves == failMove) {
            moveFailed = true;
            return false;
        }
        return RestoreProcess::renameFileFrom(from, to);
    }

protected:
    // With leaveWal the opening fails after writing a saved row into a "-wal"
    // file, which it leaves behind beside the untouched main file: put beside
    // another store, SQLite would take it as that store's own.
    bool reopenStore() override {
        if (!failFirstReopen) return RestoreProcess::reopenStore();
        // Cleared first, so the next reopening, the one on the files put back, is a real one.
        failFirstReopen = false;
        if (!leaveWal) return false;
        auto main = Container::applicationSupportDirectory() / "Dorod.sqlite";
        auto wal = Container::applicationSupportDirectory() / "Dorod.sqlite-wal";
        // Read before the store is opened, since the row saved below ends up in this file on
        // closing.
        auto untouched = NSFileManager::contentsAtPath(main.string()).value_or(Bytes{});
        EXPECT_TRUE(RestoreProcess::reopenStore());
        auto context = AppCentral::instance().getContext();
        auto row = context->insertNewObjectForEntityForName("TripDataRecord");
        EXPECT_TRUE(row);
        row->setValue("trip_name", std::string("left by the failed opening"));
        // A false result means that the save went through.
        EXPECT_FALSE(context->save());
        // Has to be read while the store is open, because SQLite empties the log into the main
        // file and removes it when the last connection closes.
        auto leftover = NSFileManager::contentsAtPath(wal.string()).value_or(Bytes{});
        EXPECT_FALSE(leftover.empty());
        RestoreProcess::closeStore();  // writes the row into the main file: undo that
        NSFileManager::createFileAtPath(main.string(), untouched);
        // Both files are written only after the close, which would otherwise change them again.
        // What remains is the old main file beside a log that holds the extra row.
        NSFileManager::createFileAtPath(wal.string(), leftover);
        return false;
    }
};

// A live store of trips "B…" with the undo files of an earlier restore, and a
// backup of trips "A…" ready to restore.
class RestoreRollbackTest : public BackupTest {
protected:
    // Archives C1, then A1 and A2, emptying the store in between so that each archive holds one
    // letter only. B1 is then live when the C archive is restored, so every test starts with C1
    // live, B1 as the undo and the A archives unused.
    void SetUp() override {
        BackupTest::SetUp();
        addTrips("C", 1);
        BackupProcess().generateBackup();
        auto c = keepArchiveAs("C.dlb");
        removeAllTrips();
        addTrips("A", 2);
        BackupProcess().generateBackup();
        archiveA_ = keepArchiveAs("A.dlb");
        // Taken while the A trips are still live, before they are removed for B.
        mainFileOnlyA_ = forgeArchive("A-main.dlb", {{"Dorod.sqlite", liveStoreBytes()}});
        removeAllTrips();
        addTrips("B", 1);
        // Trips "C" live, trips "B" kept for the undo.
        ASSERT_EQ(RestoreController().restore(c)->code_, RestoreErrorCode::AOk);
        ASSERT_EQ(tripNames(), Names{"C1"});
    }

    // The file names are kept besides the contents so that a stray "-wal" is noticed even when
    // both stores are byte for byte the same.
    struct Snapshot {
        Bytes liveStore;
        Bytes original;
        std::vector<std::string> files;
    };
    // Call it with the store closed: while it is open, recent changes may be in the "-wal" file
    // and not yet in the main file.
    static Snapshot snapshot() {
        Snapshot s{bytesOf(live("Dorod.sqlite")), bytesOf(live("Dorod.sqlite.org")), {}};
        for (const auto& name : NSFileManager::contentsOfDirectoryAtPath(supportDir().string()))
            if (name.rfind("Dorod.sqlite", 0) == 0) s.files.push_back(name);
        return s;
    }

    std::string archiveA_;
    // Without "-wal" and "-shm" entries, so nothing of the archive takes those names.
    std::string mainFileOnlyA_;
};

TEST_F(RestoreRollbackTest, AFailedMoveAtAnyStepOfARestorePutsEveryFileBack) {
    // Round n lets n - 1 moves through and fails the next. If a restore makes 4 moves, rounds 1 to
    // 4 must roll back and round 5 succeeds and ends the loop. The limit of 20 stops a loop that
    // would never get there.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("move " + std::to_string(n) + " fails");
        ASSERT_LT(n, 20);
        delegate().closeStore();  // a whole main file to compare
        auto before = snapshot();
        ASSERT_TRUE(delegate().reopenStore());

        // A new process for each round, so that the move count starts at 0 again.
        auto process = std::make_shared<FaultyRestoreProcess>();
        process->failMove = n;
        auto refresher = std::make_shared<RecordingRefresher>();
        RestoreController restore;
        restore.restoreProcess_ = process;
        restore.rootViewCtrl_ = refresher;
        auto result = restore.restore(archiveA_);
        if (!process->moveFailed) {
            // Past the last move: this restore went through.
            EXPECT_EQ(result->code_, RestoreErrorCode::AOk);
            EXPECT_EQ(tripNames(), (Names{"A1", "A2"}));
            // The first round to succeed is one past the last move, so 3 means that at least two
            // moves were made.
            EXPECT_GE(n, 3) << "a restore moves the store in and out";
            break;
        }
        // A failed move gives the same code as a refused archive, but the alert differs: here the
        // archive is good and another try may work.
        EXPECT_EQ(result->code_, RestoreErrorCode::UnzipFileNotFound);
        EXPECT_EQ(alertMessages(), Names{"Restore not successful! Please try again."});
        EXPECT_TRUE(refresher->types.empty()) << "no \"Restore Successful\"";
        EXPECT_EQ(tripNames(), Names{"C1"}) << "the store is open on its own files";
        dismissAlerts();
        // Trips are read above while the store is open; closing it then brings the main file up to
        // date, as it was for the first snapshot.
        delegate().closeStore();
        auto after = snapshot();
        EXPECT_EQ(after.liveStore, before.liveStore);
        EXPECT_EQ(after.original, before.original) << "the earlier undo is kept";
        EXPECT_EQ(after.files, before.files);
        ASSERT_TRUE(delegate().reopenStore());
    }
}

// Works like the restore test, but the moves now bring B1 back. Each failed round has to leave C1
// live and B1 still available, or the next round would start from a different state.
TEST_F(RestoreRollbackTest, AFailedMoveAtAnyStepOfAnUndoPutsEveryFileBack) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE("move " + std::to_string(n) + " fails");
        ASSERT_LT(n, 20);
        delegate().closeStore();
        auto before = snapshot();
        ASSERT_TRUE(delegate().reopenStore());

        auto process = std::make_shared<FaultyRestoreProcess>();
        process->failMove = n;
        auto refresher = std::make_shared<RecordingRefresher>();
        RestoreController restore;
        restore.restoreProcess_ = process;
        restore.rootViewCtrl_ = refresher;
        auto result = restore.undoRestore();
        if (!process->moveFailed) {
            EXPECT_EQ(result->code_, RestoreErrorCode::AOk);
            EXPECT_EQ(tripNames(), Names{"B1"});
            // Success in round 2 at the earliest means that an undo makes at least one move.
            EXPECT_GE(n, 2);
            break;
        }
        // The code says that the originals were not found, yet isOrgExists() must still be true,
        // so it stands here for any undo that failed.
        EXPECT_EQ(result->code_, RestoreErrorCode::OrginalNotFound);
        EXPECT_TRUE(refresher->types.empty());
        EXPECT_EQ(tripNames(), Names{"C1"});
        EXPECT_TRUE(restore.isOrgExists());
        delegate().closeStore();
        auto after = snapshot();
        EXPECT_EQ(after.liveStore, before.liveStore);
        EXPECT_EQ(after.original, before.original);
        EXPECT_EQ(after.files, before.files);
        ASSERT_TRUE(delegate().reopenStore());
    }
}

TEST_F(RestoreRollbackTest, AStoreThatDoesNotReopenAfterTheSwapIsReplacedByTheOriginals) {
    delegate().closeStore();
    auto before = snapshot();
    ASSERT_TRUE(delegate().reopenStore());

    auto process = std::make_shared<FaultyRestoreProcess>();
    process->failFirstReopen = true;
    // The first reopening is that of the swapped-in store, and it leaves a log with an extra row.
    // If that log stayed beside the original store, it would show in the file names below or as a
    // trip other than C1.
    process->leaveWal = true;
    auto refresher = std::make_shared<RecordingRefresher>();
    RestoreController restore;
    restore.restoreProcess_ = process;
    restore.rootViewCtrl_ = refresher;
    EXPECT_EQ(restore.restore(mainFileOnlyA_)->code_, RestoreErrorCode::UnzipFileNotFound);
    EXPECT_EQ(alertMessages(), Names{"Restore not successful! Please try again."});
    EXPECT_TRUE(refresher->types.empty());
    // Fatal, because the trip check that follows needs an open store.
    ASSERT_NE(context(), nullptr) << "the original store was reopened";
    EXPECT_EQ(tripNames(), Names{"C1"});
    dismissAlerts();

    delegate().closeStore();
    auto after = snapshot();
    EXPECT_EQ(after.liveStore, before.liveStore);
    EXPECT_EQ(after.original, before.original);
    EXPECT_EQ(after.files, before.files);
    ASSERT_TRUE(delegate().reopenStore());
    EXPECT_EQ(tripNames(), Names{"C1"});
}

TEST_F(RestoreRollbackTest, AnUndoWhoseOriginalsDoNotReopenKeepsTheRestoredStore) {
    auto process = std::make_shared<FaultyRestoreProcess>();
    // In an undo the first reopening is that of the B originals, so the restored C store has to be
    // put back and opened again.
    process->failFirstReopen = true;
    process->leaveWal = true;
    RestoreController restore;
    restore.restoreProcess_ = process;
    EXPECT_EQ(restore.undoRestore()->code_, RestoreErrorCode::OrginalNotFound);
    EXPECT_EQ(tripNames(), Names{"C1"});
    EXPECT_TRUE(restore.isOrgExists()) << "the originals are still there to undo later";

    // This controller has no faults built in. Its undo must give exactly B1, which also shows that
    // the row saved during the failed opening did not stay with the originals.
    RestoreController again;
    EXPECT_EQ(again.undoRestore()->code_, RestoreErrorCode::AOk);
    EXPECT_EQ(tripNames(), Names{"B1"});
}
}  // namespace
