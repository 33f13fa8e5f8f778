/*
 * Builds the conditions for backup and restore tests on top of an open store. Trips are written
 * through the real table, archives are copied or assembled by hand with minizip, and both helpers
 * that do so return file URLs. Other helpers read back the results: trip names, raw store bytes
 * and the alerts on screen.
 */
#include "tests/store/backup/BackupFixture.h"

#include <zip.h>

#include <algorithm>

#include "account/profile/UserProfileData.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "store/backup/BackupRestoreConstant.h"
#include "store/tables/TripDataTable.h"

namespace fs = std::filesystem;

// The store is opened before the profile singleton is reset; teardown runs the other way round,
// with the store closed last.
void BackupTest::SetUp() {
    StoreTest::SetUp();
    UserProfileData::resetInstance();
}

void BackupTest::TearDown() {
    dismissAlerts();  // an alert keeps its own window until it is closed
    UserProfileData::resetInstance();
    StoreTest::TearDown();
}

fs::path BackupTest::supportDir() { return Container::applicationSupportDirectory(); }

fs::path BackupTest::archivePath() { return supportDir() / "Drivlo.dlb"; }

// Numbering starts at 1 and start times run backwards an hour at a time, so trip 3 starts three
// hours before kStartTime. Notes grow by whole 36-character UUIDs and may overshoot: 100 requested
// bytes give 108.
void BackupTest::addTrips(const std::string& prefix, int count, size_t noteBytes) {
    TripDataTable table;
    for (int i = 1; i <= count; ++i) {
        auto trip = std::make_shared<TripData>();
        trip->tripName_ = prefix + std::to_string(i);
        trip->startDate_ = NSDate::dateWithTimeIntervalSince1970(kStartTime - 3600.0 * i);
        while (trip->notes_.size() < noteBytes) trip->notes_ += NSUUID::UUIDString();
        // A failed insert ends only this helper; the calling test goes on with fewer trips.
        ASSERT_NE(table.insert(trip), nullptr);
    }
}

void BackupTest::removeAllTrips() {
    TripDataTable table;
    for (const auto& trip : table.getAll()) table.remove(trip->t_id_);
}

std::vector<std::string> BackupTest::tripNames() {
    std::vector<std::string> names;
    for (const auto& trip : TripDataTable().getAll()) names.push_back(trip->tripName_);
    // The order is by text, so "Trip10" comes before "Trip2"; expected lists must be sorted the
    // same way.
    std::sort(names.begin(), names.end());
    return names;
}

// A backup must have been made first, as copying a missing archive throws. An earlier copy of the
// same name is replaced.
std::string BackupTest::keepArchiveAs(const std::string& name) {
    auto inbox = home() / "Documents" / "Inbox";
    fs::create_directories(inbox);
    fs::copy_file(archivePath(), inbox / name, fs::copy_options::overwrite_existing);
    return BackupRestoreConstant::fileURLWithPath((inbox / name).string());
}

std::string BackupTest::forgeArchive(const std::string& file,
                                     const std::vector<std::pair<std::string, Bytes>>& entries) {
    auto path = Container::temporaryDirectory() / file;
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        EXPECT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        // An empty entry skips the write but is still opened and closed, so it appears in the
        // archive with length zero.
        if (!data.empty()) {
            EXPECT_EQ(zipWriteInFileInZip(zip, data.data(), unsigned(data.size())), ZIP_OK);
        }
        EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the zip's central directory, without which the file cannot be read as an
    // archive.
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return BackupRestoreConstant::fileURLWithPath(path.string());
}

// The file is read between closing and reopening, and the store is open again when this returns.
Bytes BackupTest::liveStoreBytes() {
    delegate().closeStore();
    auto bytes = bytesOf(live("Dorod.sqlite"));
    EXPECT_TRUE(delegate().reopenStore());
    return bytes;
}

std::vector<std::string> BackupTest::alertMessages() {
    std::vector<std::string> messages;
    for (const auto& window : UIApplication::sharedApplication().windows()) {
        // An alert is presented by another controller, so the whole chain of presented controllers
        // is followed from each window's root.
        for (auto controller = window->rootViewController(); controller;
             controller = controller->presentedViewController()) {
            if (auto alert = std::dynamic_pointer_cast<UIAlertController>(controller))
                messages.push_back(alert->message());
        }
    }
    return messages;
}

void BackupTest::dismissAlerts() {
    for (const auto& window : UIApplication::sharedApplication().windows()) {
        auto root = window->rootViewController();
        // The request goes to the root, which is the presenter, and only if what it presents is an
        // alert, so other screens stay up.
        if (root && std::dynamic_pointer_cast<UIAlertController>(root->presentedViewController()))
            root->dismissViewControllerAnimated(false, nullptr);
    }
    RunLoop::main().advance(1.0);
}

Bytes BackupTest::bytesOf(const fs::path& file) {
    // A file that cannot be read gives empty bytes, so tests comparing two files should also check
    // that they are not empty.
    return NSFileManager::contentsAtPath(file.string()).value_or(Bytes{});
}
