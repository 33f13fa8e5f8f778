/*
 * Puts damaged, foreign, forged and oversized archives through a restore and checks that the live
 * store, its undo copy and the open context come through unchanged. The fixture backs up trips A1
 * and A2, then restores them over B1, so there is both a live store and an earlier undo to harm.
 * The table-driven tests share expectRefused, which runs case after case on the same store, so
 * each case relies on the one before having changed nothing. The remaining tests drive
 * RestoreProcess directly for the unpacking limit and the emptied folder, or follow the alert
 * until it is freed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "store/backup/BackupProcess.h"
#include "store/backup/BackupRestoreConstant.h"
#include "store/backup/RestoreController.h"
#include "tests/store/backup/BackupFixture.h"

namespace fs = std::filesystem;

namespace {
using Names = std::vector<std::string>;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An SQLite database, but not a store of this application.
Bytes foreignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE recipes (name TEXT); INSERT INTO recipes VALUES ('soup');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    // Read only after sqlite3_close, when both statements are committed and the connection has let
    // go of the file. A file that cannot be read gives empty Bytes.
    return NSFileManager::contentsAtPath(file.string()).value_or(Bytes{});
}

// What the refusal's alert says: why, never "Please try again", which would not help.
const std::string kNotABackup = "Restore not successful: this file is not a Drivlo backup.";
// Expected where the zip itself is broken, cut short or with altered data. An intact zip with the
// wrong contents gets kNotABackup instead.
const std::string kDamaged = "Restore not successful: the backup is damaged.";
const std::string kUnreadable = "Restore not successful: the file cannot be read.";

// Writes the bytes as they are, with no zip made around them, and returns a file URL because
// restore() takes a URL and not a path.
std::string rawFile(const std::string& name, const Bytes& bytes) {
    auto path = Container::temporaryDirectory() / name;
    NSFileManager::createFileAtPath(path.string(), bytes);
    return BackupRestoreConstant::fileURLWithPath(path.string());
}

// A live store of trips "A…" with the undo files of an earlier restore (trips
// "B…"), so a refused archive can be seen to change neither.
class RestoreRefusalTest : public BackupTest {
protected:
    // The order matters: the archive and storeBytes_ are taken while the A trips are live, then B1
    // replaces them, so restoring the archive brings A1 and A2 back and leaves B1 as the undo. A
    // fatal failure here keeps GoogleTest from running the test body on a half-built state.
    void SetUp() override {
        BackupTest::SetUp();
        addTrips("A", 2);
        BackupProcess().generateBackup();
        goodArchive_ = bytesOf(archivePath());
        goodArchiveURL_ = keepArchiveAs("good.dlb");
        storeBytes_ = liveStoreBytes();
        removeAllTrips();
        addTrips("B", 1);
        RestoreController restore;
        ASSERT_EQ(restore.restore(goodArchiveURL_)->code_, RestoreErrorCode::AOk);
        ASSERT_EQ(tripNames(), (Names{"A1", "A2"}));
    }

    // Restores the archive and finds it refused with nothing changed.
    void expectRefused(const std::string& archiveURL, const std::string& said = kNotABackup) {
        auto liveBefore = bytesOf(live("Dorod.sqlite"));
        auto orgBefore = bytesOf(live("Dorod.sqlite.org"));
        auto contextBefore = context();
        auto refresher = std::make_shared<RecordingRefresher>();
        RestoreController restore;
        restore.rootViewCtrl_ = refresher;

        auto result = restore.restore(archiveURL);
        // The code is the same for every kind of refusal, so only the alert's text tells the
        // reasons apart.
        EXPECT_EQ(result->code_, RestoreErrorCode::UnzipFileNotFound);
        EXPECT_EQ(alertMessages(), Names{said});
        EXPECT_TRUE(refresher->types.empty()) << "no \"Restore Successful\"";
        EXPECT_EQ(bytesOf(live("Dorod.sqlite")), liveBefore) << "nothing replaced";
        EXPECT_EQ(bytesOf(live("Dorod.sqlite.org")), orgBefore) << "the earlier undo is kept";
        EXPECT_EQ(context(), contextBefore) << "the store was not even closed";
        EXPECT_EQ(tripNames(), (Names{"A1", "A2"}));
        // Entries that were unpacked before the refusal have to be gone again too.
        EXPECT_TRUE(NSFileManager::contentsOfDirectoryAtPath((supportDir() / "Unzipped").string()).empty());
        // Callers run this in a loop, and an alert left open would show up in the next case's
        // alertMessages().
        dismissAlerts();

        // And the store still opens from its files.
        delegate().closeStore();
        // A failed ASSERT leaves only this function, so the caller's loop still goes on to its
        // next case.
        ASSERT_TRUE(delegate().reopenStore());
        EXPECT_EQ(tripNames(), (Names{"A1", "A2"}));
    }

    Bytes goodArchive_;
    std::string goodArchiveURL_;
    // The main file of the A store. Forged archives carry it so that a case is refused for its
    // entry names or altered tables and not for a bad store; its size also sets the limit in the
    // unpacking test.
    Bytes storeBytes_;
};

TEST_F(RestoreRefusalTest, DamagedOrForeignArchivesAreRefusedBeforeAnythingIsReplaced) {
    // A zip keeps its list of entries at the end of the file, so the first half alone has lost
    // that list.
    Bytes truncated(goodArchive_.begin(), goodArchive_.begin() + long(goodArchive_.size() / 2));
    Bytes damaged = goodArchive_;
    // Alters up to 60 bytes, 200 to 259, or fewer in a shorter archive. XOR with a value other
    // than zero changes every byte it touches, and the length stays the same.
    for (size_t i = 200; i < 260 && i < damaged.size(); ++i) damaged[i] ^= 0x5a;
    Bytes noStore = text("These are my trips, honestly. ");
    while (noStore.size() < 20000) noStore.insert(noStore.end(), noStore.begin(), noStore.begin() + 30);

    struct Case {
        const char* name;
        std::string url;
        std::string said = kNotABackup;
    };
    // A missing file cannot be read, a broken zip is damaged, and the rest, which leave out the
    // third value, fall back to kNotABackup. All the files are made before the first restore runs,
    // so each needs a file name of its own.
    const Case cases[] = {
        {"a truncated archive", rawFile("truncated.dlb", truncated), kDamaged},
        {"an archive with damaged data", rawFile("damaged.dlb", damaged), kDamaged},
        {"a file that is no zip archive", rawFile("text.dlb", text("hello"))},
        {"an empty file", rawFile("empty.dlb", {})},
        {"a file that is not there", BackupRestoreConstant::fileURLWithPath("/nowhere/x.dlb"), kUnreadable},
        {"an URL that is not a file", "https://example.com/x.dlb"},
        {"an archive of a non-store file", forgeArchive("text-store.dlb", {{"Dorod.sqlite", noStore}})},
        {"an archive of another program's database",
         forgeArchive("foreign.dlb", {{"Dorod.sqlite", foreignDatabase(home() / "foreign.sqlite")}})},
        {"an archive without Dorod.sqlite", forgeArchive("no-main.dlb", {{"Dorod.sqlite-wal", {}}})},
        {"an empty archive", forgeArchive("no-entries.dlb", {})},
    };
    for (const auto& c : cases) {
        // Names the case in any failure reported from inside expectRefused, which would otherwise
        // look alike for all of them.
        SCOPED_TRACE(c.name);
        expectRefused(c.url, c.said);
    }
}

TEST_F(RestoreRefusalTest, EntriesWithPathsOrExtraNamesAreRefusedAndNothingIsWrittenOutsideUnzipped) {
    // The test never creates this folder, so finding it later means that an absolute entry name
    // was followed.
    auto outside = home() / "outside";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Bytes>> entries;
    };
    const Case cases[] = {
        // "Unzipped/../Dorod.sqlite" would be the live store itself.
        {"a \"../\" entry", {{"../Dorod.sqlite", storeBytes_}}},
        {"a \"..\" entry beside the store", {{"Dorod.sqlite", storeBytes_}, {"..", text("x")}}},
        {"an entry in a folder", {{"Dorod.sqlite", storeBytes_}, {"sub/Dorod.sqlite-wal", {}}}},
        {"an absolute entry", {{(outside / "Dorod.sqlite").string(), storeBytes_}}},
        {"a backslash path", {{"..\\Dorod.sqlite", storeBytes_}}},
        {"an extra entry", {{"Dorod.sqlite", storeBytes_}, {"Dorod.sqlite-wal", {}}, {"notes.txt", text("hi")}}},
        {"a folder entry", {{"Dorod.sqlite", storeBytes_}, {"Dorod.sqlite-shm/", {}}}},
        {"a name twice", {{"Dorod.sqlite", storeBytes_}, {"Dorod.sqlite", text("second")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The archive is made inside the loop and used at once, so one file name serves all the
        // cases.
        expectRefused(forgeArchive("forged.dlb", c.entries));
        EXPECT_FALSE(fs::exists(outside));
        EXPECT_FALSE(fs::exists(supportDir() / "Dorod.sqlite-wal" / "Dorod.sqlite"));
        // From "Unzipped", one "../" leads to the live store, whose bytes expectRefused compares.
        // This looks one folder higher, in case the name was resolved from the support folder
        // instead.
        EXPECT_FALSE(fs::exists(supportDir().parent_path() / "Dorod.sqlite"));
        EXPECT_FALSE(fs::exists(supportDir() / "Unzipped" / "notes.txt"));
    }
}

// The store's own tables made otherwise: every name is the model's, but each
// change would refuse the application's new trips, route points or places.
TEST_F(RestoreRefusalTest, AStoreWhoseTablesAreMadeOtherwiseIsRefused) {
    // Each change rewrites the stored CREATE TABLE text and leaves the rows alone. With CHECK (_pk
    // <= 3), for example, a trip with key 3 is still accepted and one with key 4 is not, so such a
    // store can look sound until trips are added.
    const char* const changes[] = {
        R"(UPDATE sqlite_schema SET sql = replace(sql, '"notes" TEXT)', '"notes" TEXT, CHECK (_pk <= 3))')
              WHERE name = 'TripDataRecord')",
        R"(UPDATE sqlite_schema SET sql = replace(sql, '"latitude" TEXT', '"latitude" TEXT CHECK (latitude < 0)')
              WHERE name = 'TripRouteRecord')",
        R"(UPDATE sqlite_schema SET sql = replace(sql, '"address" TEXT', '"address" TEXT NOT NULL')
              WHERE name = 'PlaceDataRecord')",
        R"(UPDATE sqlite_schema SET sql = 'CREATE TABLE sqlite_sequence(name, seq CHECK (seq < 3))'
              WHERE name = 'sqlite_sequence')",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        const auto file = home() / "forged.sqlite";
        // Every round starts again from the unaltered store, so the changes do not pile up.
        fs::remove(file);
        NSFileManager::createFileAtPath(file.string(), storeBytes_);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // SQLite rejects an UPDATE of sqlite_schema unless writable_schema is on. The setting
        // belongs to the connection, so it has to be in the same run as the change.
        const auto sql = std::string("PRAGMA writable_schema = ON; ") + change;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // One changed row shows that the WHERE clause found its table. These two checks are EXPECT
        // and not ASSERT so that the database is closed even when they fail.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
        expectRefused(forgeArchive("forged.dlb", {{"Dorod.sqlite", bytesOf(file)}}));
    }
}

TEST_F(RestoreRefusalTest, AnArchiveThatUnpacksBeyondTheLimitIsRefused) {
    RestoreProcess process;
    // One byte less than the main file needs: a store of 20480 bytes would get a limit of 20479,
    // so that entry alone goes over it.
    process.maxUnpackedBytes_ = storeBytes_.size() - 1;
    EXPECT_FALSE(process.unzipFileFor(goodArchiveURL_));
    EXPECT_TRUE(NSFileManager::contentsOfDirectoryAtPath((supportDir() / "Unzipped").string()).empty());
    // With nothing unpacked there is nothing to swap in, so restore() reports the missing file and
    // the live trips stay.
    EXPECT_EQ(process.restore()->code_, RestoreErrorCode::UnzipFileNotFound);
    EXPECT_EQ(tripNames(), (Names{"A1", "A2"}));

    // The same process and archive succeed under the normal limit, so it was the limit that
    // refused them, and a refusal does not spoil the process for later use.
    process.maxUnpackedBytes_ = RestoreProcess::kMaxUnpackedBytes;
    EXPECT_TRUE(process.unzipFileFor(goodArchiveURL_));
}

TEST_F(RestoreRefusalTest, LeftoversOfAnEarlierArchiveAreEmptiedBeforeUnpacking) {
    auto unzipped = supportDir() / "Unzipped";
    fs::create_directories(unzipped);
    // The archive below has no "-wal" entry to overwrite this one. If it stayed, SQLite could take
    // it for the log of the newly unpacked store. Each temporary stream closes at the end of its
    // statement, so both files are written before unpacking.
    std::ofstream(unzipped / "Dorod.sqlite-wal") << "a -wal file of some other store";
    std::ofstream(unzipped / "stray.txt") << "left from before";
    auto mainOnly = forgeArchive("main-only.dlb", {{"Dorod.sqlite", storeBytes_}});

    RestoreProcess process;
    ASSERT_TRUE(process.unzipFileFor(mainOnly));
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(unzipped.string()), Names{"Dorod.sqlite"});
}
}  // namespace

// The refusal's alert shows in a window of its own; the two hold each other
// until the user closes the alert, and then both go.
TEST_F(RestoreRefusalTest, TheRefusalAlertAndItsWindowGoOnceTheUserClosesIt) {
    // The controller is a temporary and is gone after this statement, so the alert has to stay up
    // without it.
    RestoreController().restore(rawFile("junk.dlb", text("not a zip archive")));
    std::shared_ptr<UIAlertController> shown;
    for (const auto& window : UIApplication::sharedApplication().windows())
        if (auto root = window->rootViewController())
            if (auto alert = std::dynamic_pointer_cast<UIAlertController>(root->presentedViewController())) shown = alert;
    ASSERT_TRUE(shown);
    // Weak pointers watch the alert and its window without keeping them alive. The strong one is
    // reset below, or the alert could never expire.
    std::weak_ptr<UIAlertController> alert = shown;
    std::weak_ptr<UIWindow> window = shown->alertWindow();
    ASSERT_FALSE(window.expired());
    shown.reset();

    ASSERT_TRUE(UITouchDriver::tapAlertAction(alert.lock(), "OK"));
    // Lets the main run loop carry out what closing the alert has queued before the two are
    // checked.
    RunLoop::main().advance(1.0);
    EXPECT_TRUE(alert.expired());
    EXPECT_TRUE(window.expired());
}
