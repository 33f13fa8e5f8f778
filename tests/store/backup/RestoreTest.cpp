/*
 * Runs backup, restore and undo against a live store and checks the trips, files and refresh calls
 * left after each step. A test archives one set of trips, replaces them in the store with another
 * set, then swaps stores through short-lived controllers. What joins one call to the next is the
 * set of store files on disk and the shared AppCentral, since no controller is kept. The letter
 * that starts a trip name shows which store's content is being read. Undo needs a restore before
 * it, and a successful undo uses up the copy that was set aside.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/RunLoop.h"
#include "store/AppCentral.h"
#include "store/TripDataEx.h"
#include "store/tables/TripDataTable.h"
#include "store/backup/BackupProcess.h"
#include "store/backup/RestoreController.h"
#include "tests/store/backup/BackupFixture.h"

namespace fs = std::filesystem;

namespace {
using Names = std::vector<std::string>;

class RestoreTest : public BackupTest {
protected:
    // Each call builds a new controller, so restoring with one and undoing with another also shows
    // that undo relies on nothing held in the first. They share one refresher, whose recorded
    // types therefore add up across calls.
    RestoreController controller() {
        RestoreController restore;
        restore.rootViewCtrl_ = refresher_;
        return restore;
    }
    // A backup of a store holding trips "<prefix>1".."<prefix>n", kept as an opened file.
    std::string backupOf(const std::string& prefix, int count) {
        // Emptying the store first makes the archive hold exactly the prefixed trips. The live
        // store is left with those same trips, so callers clear it before adding the set that is
        // to be replaced.
        removeAllTrips();
        addTrips(prefix, count);
        BackupProcess().generateBackup();
        return keepArchiveAs(prefix + ".dlb");
    }
    std::shared_ptr<RecordingRefresher> refresher_ = std::make_shared<RecordingRefresher>();
};

TEST_F(RestoreTest, ARestoreBringsBackTheArchivedTripsAndUndoBringsBackTheReplacedOnes) {
    auto archive = backupOf("A", 3);
    removeAllTrips();
    addTrips("B", 2);
    // Taken before the swap, so that the comparison below tells a reopened store from one whose
    // rows were merely rewritten.
    auto contextBefore = context();

    auto restored = controller().restore(archive);
    EXPECT_EQ(restored->code_, RestoreErrorCode::AOk);
    EXPECT_EQ(refresher_->types, Names{"kRestoreType"});
    EXPECT_NE(context(), contextBefore) << "the store was reopened and its new context handed to AppCentral";
    EXPECT_EQ(tripNames(), (Names{"A1", "A2", "A3"}));
    EXPECT_TRUE(alertMessages().empty());
    // A cleanly closed store leaves only its main file to keep.
    EXPECT_TRUE(fs::exists(live("Dorod.sqlite.org")));
    // SQLite folds its write-ahead log into the main file and deletes both side files when the
    // last connection closes cleanly, so the one file set aside is complete.
    EXPECT_FALSE(fs::exists(live("Dorod.sqlite-wal.org")));
    EXPECT_FALSE(fs::exists(live("Dorod.sqlite-shm.org")));
    EXPECT_TRUE(controller().isOrgExists()) << "undo needs only Dorod.sqlite.org";
    EXPECT_TRUE(NSFileManager::contentsOfDirectoryAtPath((supportDir() / "Unzipped").string()).empty());

    auto undone = controller().undoRestore();
    EXPECT_EQ(undone->code_, RestoreErrorCode::AOk);
    EXPECT_EQ(refresher_->types, (Names{"kRestoreType", "kUndoRestoreType"}));
    EXPECT_EQ(tripNames(), (Names{"B1", "B2"}));
    EXPECT_FALSE(controller().isOrgExists());

    // The store goes on working after all the swapping.
    addTrips("C", 1);
    EXPECT_EQ(tripNames(), (Names{"B1", "B2", "C1"}));
}

// A trip being recorded when the store is swapped belongs to the replaced
// store: the application lets go of it rather than extend it in the new one.
// A folder name may hold any byte but "/" and NUL: a container whose path
// holds a line break or other control characters restores and undoes as any other.
TEST_F(RestoreTest, ARestoreAndUndoWorkInAContainerWhosePathHoldsALineBreak) {
    // The store is closed before DRIVLO_HOME changes and reopened after it, so that its files are
    // opened under the new container. The check on supportDir() confirms the switch before any
    // backup is made.
    delegate().closeStore();
    const auto container = home() / "my\ntrips\t\x1b[31m";
    setenv("DRIVLO_HOME", container.c_str(), 1);
    ASSERT_TRUE(delegate().reopenStore());
    ASSERT_EQ(supportDir(), container / "Library" / "Application Support");
    auto archive = backupOf("A", 2);
    removeAllTrips();
    addTrips("B", 1);

    EXPECT_EQ(controller().restore(archive)->code_, RestoreErrorCode::AOk);
    EXPECT_EQ(tripNames(), (Names{"A1", "A2"}));
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_EQ(controller().undoRestore()->code_, RestoreErrorCode::AOk);
    EXPECT_EQ(tripNames(), Names{"B1"});
    delegate().closeStore();
    setenv("DRIVLO_HOME", home().c_str(), 1);
}

TEST_F(RestoreTest, ASwapLetsGoOfTheRecordedAndShownTripsOfTheReplacedStore) {
    auto archive = backupOf("A", 1);
    removeAllTrips();
    addTrips("B", 1);
    // The restore pass has to come first, because the undo pass needs the copy that it sets aside.
    for (bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "undo" : "restore");
        auto recorded = std::make_shared<TripDataEx>();
        // The trip comes from the store about to be replaced: B1 before the restore, A1 before the
        // undo. Both references are set again in each pass because the swap before it cleared
        // them.
        recorded->tData_ = TripDataTable().getAll().front();
        AppCentral::instance().setAutoTrackedTrip(recorded);
        AppCentral::instance().setDefaultTripData(recorded);

        auto result = undo ? controller().undoRestore() : controller().restore(archive);
        ASSERT_EQ(result->code_, RestoreErrorCode::AOk);
        EXPECT_FALSE(AppCentral::instance().getAutoTrackedTrip());
        EXPECT_FALSE(AppCentral::instance().getDefaultTripData());
    }
}

TEST_F(RestoreTest, RestoreRestoreAgainThenUndoGivesTheTripsFromBeforeTheSecondRestore) {
    auto a = backupOf("A", 1);
    auto c = backupOf("C", 2);
    removeAllTrips();
    addTrips("B", 1);

    // With B1 live, the first restore makes A1 live and sets B1 aside. The second makes C1 and C2
    // live and sets A1 aside in place of B1, so undo leads to A1 and B1 is out of reach.
    ASSERT_EQ(controller().restore(a)->code_, RestoreErrorCode::AOk);
    ASSERT_EQ(controller().restore(c)->code_, RestoreErrorCode::AOk);
    EXPECT_EQ(tripNames(), (Names{"C1", "C2"}));
    ASSERT_EQ(controller().undoRestore()->code_, RestoreErrorCode::AOk);
    EXPECT_EQ(tripNames(), Names{"A1"});
    EXPECT_EQ(controller().undoRestore()->code_, RestoreErrorCode::OrginalNotFound) << "one level of undo";
    EXPECT_EQ(tripNames(), Names{"A1"});
}

TEST_F(RestoreTest, AnArchiveWithoutItsWalEntryOpensFromTheMainFileAlone) {
    addTrips("A", 2);
    // The bytes are taken while the trips exist and the trips are removed afterwards, so A1 and A2
    // can come back only through the archive.
    auto bytes = liveStoreBytes();
    removeAllTrips();
    auto archive = forgeArchive("main-only.dlb", {{"Dorod.sqlite", bytes}});

    ASSERT_EQ(controller().restore(archive)->code_, RestoreErrorCode::AOk);
    EXPECT_EQ(tripNames(), (Names{"A1", "A2"}));
}

TEST_F(RestoreTest, UndoWithoutTheOriginalIs1012AndChangesNothing) {
    addTrips("B", 1);
    auto result = controller().undoRestore();
    EXPECT_EQ(result->code_, RestoreErrorCode::OrginalNotFound);
    EXPECT_EQ(result->appErrMessage_->userMessage_,
              "Unable to restore the file due to an error 1012. Please try again!");
    // A refused undo swaps nothing, so no refresh may be sent either.
    EXPECT_TRUE(refresher_->types.empty());
    EXPECT_EQ(tripNames(), Names{"B1"});
}

}  // namespace
