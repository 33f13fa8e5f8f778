#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSFileManager.h"
#include "store/backup/RootViewRefreshing.h"
#include "tests/store/StoreFixture.h"

// The application's store with trips in it, and the tools to make, forge and
// inspect backup archives.
class BackupTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::filesystem::path supportDir();
    static std::filesystem::path archivePath();  // "Drivlo.dlb"
    static std::filesystem::path live(const std::string& name) { return supportDir() / name; }

    // Stores trips named "<prefix>1" ... "<prefix>n"; `noteBytes` of random
    // text each make the archive as large as needed.
    void addTrips(const std::string& prefix, int count, size_t noteBytes = 0);
    void removeAllTrips();
    // The names of the stored trips, sorted.
    std::vector<std::string> tripNames();

    // A copy of the current backup archive where an opened file would be, as a file URL.
    std::string keepArchiveAs(const std::string& name);
    // A zip archive made of the given entries, at tmp/<file>; its file URL.
    std::string forgeArchive(const std::string& file, const std::vector<std::pair<std::string, Bytes>>& entries);
    // The bytes of the live store as a whole file (closed and reopened to get them).
    Bytes liveStoreBytes();

    // The messages of the alerts shown in any window.
    static std::vector<std::string> alertMessages();
    // Closes every alert and lets the closing finish.
    static void dismissAlerts();
    static Bytes bytesOf(const std::filesystem::path& file);
};

// Hears the refresh a restore or an undo asks of the root controller.
struct RecordingRefresher : RootViewRefreshing {
    std::vector<std::string> types;
    void forceRefresh(const std::string& refreshType) override { types.push_back(refreshType); }
};
