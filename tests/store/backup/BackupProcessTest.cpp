/*
 * Runs manual backups on the fixture's live store and checks the archive left behind, the code
 * returned and the lines logged. Entry names, sizes and dates are read with minizip rather than
 * the application's own reader, so the archive format is checked independently of it. Contents are
 * checked by unpacking into a separate folder and opening the result there as a second store,
 * whose trips are counted. Tests that empty or remove the live store file close the store first.
 */
#include <gtest/gtest.h>
#include <unzip.h>

#include <filesystem>
#include <functional>

#include "platform/foundation/NSFileManager.h"
#include "store/AppCentral.h"
#include "store/DorodModel.h"
#include "store/backup/BackupController.h"
#include "store/backup/BackupProcess.h"
#include "store/backup/ZipArchiveReader.h"
#include "store/logging/FileLogger.h"
#include "tests/store/backup/BackupFixture.h"

namespace fs = std::filesystem;

namespace {
struct StoredEntry {
    std::string name;
    int method;
    std::uint64_t size;
    unsigned year;
};

// Lists the entries in the order the archive holds them. An archive that cannot be opened gives an
// empty list, so the tests assert the count before they index.
std::vector<StoredEntry> storedEntries(const fs::path& archive) {
    std::vector<StoredEntry> out;
    unzFile unzip = unzOpen64(archive.c_str());
    if (!unzip) return out;
    for (int rc = unzGoToFirstFile(unzip); rc == UNZ_OK; rc = unzGoToNextFile(unzip)) {
        unz_file_info64 info{};
        // Minizip adds the closing null only when the name is shorter than the buffer. The names
        // expected here have at most 16 characters, so 256 leaves ample room.
        char name[256] = {};
        unzGetCurrentFileInfo64(unzip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // Minizip gives the year in full, such as 2024, not as years since 1900.
        out.push_back({name, int(info.compression_method), info.uncompressed_size, info.tmu_date.tm_year});
    }
    unzClose(unzip);
    return out;
}

TEST_F(BackupTest, TheArchiveHoldsTheThreeStoreFilesDeflatedWithTheSavedTripsInTheMainFile) {
    addTrips("A", 3);
    // Without waiting pages here, the empty -wal entry checked below would not show that the
    // backup checkpointed the store.
    ASSERT_GT(fs::file_size(live("Dorod.sqlite-wal")), 0u) << "the trips wait in the -wal file";

    EXPECT_EQ(BackupProcess().generateBackup()->code_, BackupErrorCode::AOk);

    auto entries = storedEntries(archivePath());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Dorod.sqlite");
    EXPECT_EQ(entries[1].name, "Dorod.sqlite-shm");
    EXPECT_EQ(entries[2].name, "Dorod.sqlite-wal");
    for (const auto& e : entries) EXPECT_EQ(e.method, Z_DEFLATED) << e.name;
    EXPECT_GE(entries[0].year, 2024u) << "the file's modification time";
    // The live file is measured after the backup, once the checkpoint has moved the -wal pages
    // into it; its size before the backup could be smaller.
    EXPECT_EQ(entries[0].size, fs::file_size(live("Dorod.sqlite")));
    EXPECT_EQ(entries[2].size, 0u) << "checkpointed: the main file holds everything";

    // The main file alone is the whole store.
    std::string error;
    auto reader = ZipArchiveReader::open(archivePath(), &error);
    ASSERT_TRUE(reader) << error;
    auto copy = home() / "copy";
    fs::create_directories(copy);
    // A result that tests true means the extraction failed. Only entry 0 is unpacked, so the copy
    // has no -wal file to supply missing trips.
    ASSERT_FALSE(reader->extract(0, copy / "Dorod.sqlite", 1 << 30));
    EXPECT_EQ(NSPersistentContainer::validateStoreFile(copy / "Dorod.sqlite", dorodModel()), std::nullopt);
    NSPersistentContainer restored("Dorod", dorodModel(), copy);
    ASSERT_FALSE(restored.loadPersistentStores());
    EXPECT_EQ(restored.viewContext()->countForFetchRequest(NSFetchRequest{"TripDataRecord"}), 3u);
    restored.close();
}

TEST_F(BackupTest, MissingWalAndShmFilesGetEmptyEntries) {
    addTrips("A", 1);
    delegate().closeStore();  // a clean close leaves neither file
    ASSERT_FALSE(fs::exists(live("Dorod.sqlite-wal")));
    ASSERT_FALSE(fs::exists(live("Dorod.sqlite-shm")));

    BackupProcess().generateBackup();
    auto entries = storedEntries(archivePath());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_GT(entries[0].size, 0u);
    // Entries 1 and 2 are the -shm and the -wal, in the same fixed order as when the files exist.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(entries[i].size, 0u) << entries[i].name;
        // Zip dates count from 1980, so an entry with no date set reads as 1980 and stays under
        // this limit.
        EXPECT_LT(entries[i].year, 1981u) << "no time for a missing file";
    }
}

// However small the store packs, a backup that holds it whole is no error;
// 1003 (logged, its archive kept) is for an archive that does not hold a store.
TEST_F(BackupTest, OnlyAnArchiveThatDoesNotHoldTheStoreIs1003) {
    const std::string invalid = "Error 1003. The file size of backup file is invalid.";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        long code;
    };
    // The cases share one store and run in order, so the trips add up: 3, then 200 more. The
    // emptied file has to come last, because that case closes the store and nothing opens it
    // again.
    const Case cases[] = {
        {"a new store", [] {}, BackupErrorCode::AOk},
        {"a few trips", [this] { addTrips("A", 3); }, BackupErrorCode::AOk},
        {"years of notes", [this] { addTrips("B", 200, 200); }, BackupErrorCode::AOk},
        {"an empty store file",
         [this] {
             // Closed before the file is cut to nothing, so that no open connection still works on
             // it or leaves pages in a -wal file.
             delegate().closeStore();
             fs::resize_file(live("Dorod.sqlite"), 0);
         },
         BackupErrorCode::InvalidFileSize},
    };
    BackupProcess process;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // The log carries on from case to case, so its length is noted first and only the bytes
        // after it are searched. If it held 500 bytes before and 560 after, the last 60 belong to
        // this backup.
        const auto logged = bytesOf(FileLogger::logFilePath()).size();
        EXPECT_EQ(process.generateBackup()->code_, c.code);
        EXPECT_TRUE(fs::exists(archivePath())) << "the archive is kept either way";
        const auto bytes = bytesOf(FileLogger::logFilePath());
        const std::string added(bytes.begin() + static_cast<std::ptrdiff_t>(logged), bytes.end());
        // Compares two truths, so it fails both when the 1003 line is missing and when it appears
        // for a good backup.
        EXPECT_EQ(added.find(invalid) != std::string::npos, c.code == BackupErrorCode::InvalidFileSize) << added;
    }
}

TEST_F(BackupTest, NoStoreFileIs1001AndTheEarlierArchiveStays) {
    BackupProcess process;
    process.generateBackup();
    auto earlier = bytesOf(archivePath());
    delegate().closeStore();
    fs::remove(live("Dorod.sqlite"));

    EXPECT_EQ(process.generateBackup()->code_, BackupErrorCode::SqliteNotFound);
    EXPECT_EQ(bytesOf(archivePath()), earlier);
    std::shared_ptr<AppError> result;
    // The archive file still exists at this point, so the empty result must come from the failed
    // backup, not from a missing file.
    EXPECT_EQ(BackupController().getBackupData(&result), std::nullopt) << "an old archive is not today's backup";
    EXPECT_EQ(result->code_, BackupErrorCode::SqliteNotFound);
}

TEST_F(BackupTest, AnArchiveThatCannotBeWrittenIs1002AndLeavesNothingHalfMade) {
    // A file cannot be created or opened for writing where a folder stands, which makes the
    // archive step fail while the store itself stays intact.
    fs::create_directories(archivePath());  // a folder where the archive should go
    BackupController controller;
    std::shared_ptr<AppError> result;
    EXPECT_EQ(controller.getBackupData(&result), std::nullopt);
    EXPECT_EQ(result->code_, BackupErrorCode::ZipNotFound);
    EXPECT_TRUE(fs::is_directory(archivePath()));
}

TEST_F(BackupTest, TheControllerHandsOverTheFreshArchiveAndItsSize) {
    addTrips("A", 2);
    BackupController controller;
    EXPECT_FALSE(controller.isFileExist());
    auto bytes = controller.getBackupData();
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(controller.isFileExist());
    EXPECT_EQ(*bytes, bytesOf(archivePath()));
    // The size is in units of 1024 * 1024 bytes: an archive of 524288 bytes gives 0.5.
    EXPECT_FLOAT_EQ(controller.getFileSize(), float(bytes->size()) / 1024 / 1024);
    EXPECT_GT(controller.getBackupDataSize(), 0.0f);
}

TEST_F(BackupTest, UnsavedChangesAreNotWrittenByABackupButTheSavedOnesAreInIt) {
    addTrips("A", 1);
    // Inserted but never saved, so it exists only in the context. The restored copy must therefore
    // count 1 trip, not 2.
    auto pending = context()->insertNewObjectForEntityForName("TripDataRecord");
    ASSERT_TRUE(pending);
    BackupProcess().generateBackup();
    EXPECT_TRUE(context()->hasChanges()) << "the backup saves nothing on its own";

    std::string error;
    auto reader = ZipArchiveReader::open(archivePath(), &error);
    ASSERT_TRUE(reader) << error;
    auto copy = home() / "copy";
    fs::create_directories(copy);
    // Unpacks every entry under its stored name, so the copy would also show a trip that had
    // reached only the -wal file.
    for (size_t i = 0; i < reader->entries().size(); ++i)
        ASSERT_FALSE(reader->extract(i, copy / reader->entries()[i].name, 1 << 30));
    NSPersistentContainer restored("Dorod", dorodModel(), copy);
    ASSERT_FALSE(restored.loadPersistentStores());
    EXPECT_EQ(restored.viewContext()->countForFetchRequest(NSFetchRequest{"TripDataRecord"}), 1u);
    restored.close();
}
}  // namespace
