#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserNotice.h"
#include "store/backup/BackupProcess.h"
#include "store/backup/RestoreController.h"
#include "store/backup/RestoreProcess.h"
#include "tests/store/backup/BackupFixture.h"

namespace {
using Names = std::vector<std::string>;

// The process dying: nothing after it runs, no rollback, no commit.
struct Killed {};

// A restore or undo killed after its n-th file move (or, past the last move,
// once the store was opened on the swapped files, before that counts).
class KilledRestoreProcess : public RestoreProcess {
public:
    explicit KilledRestoreProcess(int killAfter) : killAfter_(killAfter) {}
    bool killed = false;

    bool renameFileFrom(const std::string& from, const std::string& to) override {
        if (moves_++ == killAfter_) kill();
        return RestoreProcess::renameFileFrom(from, to);
    }

protected:
    bool reopenStore() override {
        const bool opened = RestoreProcess::reopenStore();
        if (moves_ == killAfter_) kill();
        return opened;
    }

private:
    [[noreturn]] void kill() {
        killed = true;
        throw Killed{};
    }
    int killAfter_;
    int moves_ = 0;
};

// A live store of trips "C…" with the undo files of trips "B…", and a backup
// of trips "A…" to restore.
class RestoreKilledTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        addTrips("C", 1);
        BackupProcess().generateBackup();
        archiveC_ = keepArchiveAs("C.dlb");
        removeAllTrips();
        addTrips("A", 2);
        BackupProcess().generateBackup();
        archiveA_ = keepArchiveAs("A.dlb");
        removeAllTrips();
        addTrips("B", 1);
        ASSERT_EQ(RestoreController().restore(archiveC_)->code_, RestoreErrorCode::AOk);
        ASSERT_EQ(tripNames(), Names{"C1"});
    }

    struct Files {
        Bytes live;
        Bytes original;
        bool operator==(const Files&) const = default;
    };
    static Files files() { return {bytesOf(live("Dorod.sqlite")), bytesOf(live("Dorod.sqlite.org"))}; }

    // Runs the restore (or undo) killed after `n` moves, then starts again as
    // the application does; true when the kill came before the end.
    bool killAndRestart(int n, bool undo) {
        KilledRestoreProcess process(n);
        try {
            if (undo)
                process.undoRestore();
            else if (process.unzipFileFor(archiveA_))
                process.restore();
        } catch (const Killed&) {
        }
        // What the kill left open is gone with the process.
        delegate().closeStore();
        SystemLog::startCapture();
        RestoreProcess().putBackInterruptedSwap();
        SystemLog::stopCapture();
        EXPECT_TRUE(delegate().reopenStore());
        return process.killed;
    }

    std::string archiveA_;
    std::string archiveC_;
};

TEST_F(RestoreKilledTest, ARestoreOrUndoKilledAtAnyStepLeavesTheStoreItWasBefore) {
    struct Case {
        bool undo;
        Names whenDone;  // the trips once no kill came
        int fewestMoves;
    };
    for (const auto& c : {Case{true, {"B1"}, 2}, Case{false, {"A1", "A2"}, 3}}) {
        SCOPED_TRACE(c.undo ? "undo" : "restore");
        for (int n = 0;; ++n) {
            SCOPED_TRACE("killed after move " + std::to_string(n));
            ASSERT_LT(n, 20);
            delegate().closeStore();
            const auto before = files();
            ASSERT_TRUE(delegate().reopenStore());
            if (!killAndRestart(n, c.undo)) {
                EXPECT_EQ(tripNames(), c.whenDone) << "not killed: it went through";
                EXPECT_GE(n, c.fewestMoves);
                break;
            }
            EXPECT_EQ(tripNames(), Names{"C1"}) << "never an empty store";
            EXPECT_THAT(SystemLog::captured(), ::testing::Contains("A restore was cut off before it finished: "
                                                                   "the store is as it was before it."));
            delegate().closeStore();
            EXPECT_EQ(files(), before) << "the store and the earlier undo, as they were";
            ASSERT_TRUE(delegate().reopenStore());
        }
        // Back to trips "C…" with "B…" kept for the undo, for the next case.
        ASSERT_EQ(RestoreController().restore(archiveC_)->code_, RestoreErrorCode::AOk);
        ASSERT_EQ(tripNames(), Names{"C1"});
    }
}

TEST_F(RestoreKilledTest, AStartWithNoSwapCutOffChangesNothing) {
    delegate().closeStore();
    const auto before = files();
    SystemLog::startCapture();
    EXPECT_FALSE(RestoreProcess().putBackInterruptedSwap());
    SystemLog::stopCapture();
    EXPECT_TRUE(SystemLog::captured().empty());
    EXPECT_EQ(files(), before);
    ASSERT_TRUE(delegate().reopenStore());
}
}  // namespace
