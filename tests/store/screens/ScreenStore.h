#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The test environment and the application's store with trips, for the
// screens' tests.
class ScreenStore {
public:
    // A fresh container, the virtual clock and the store opened as at start-up.
    ScreenStore();
    ~ScreenStore();

    void addTrips(const std::string& prefix, int count);
    // The names of the stored trips, sorted.
    std::vector<std::string> tripNames();
    // Trips "Backup1", "Backup2" in an archive restored over the trip "Before1":
    // afterwards the restore can be undone.
    void restoreOverOtherTrips();
    void closeStore();
    void reopenStore();

    static std::filesystem::path live(const std::string& name);  // in Application Support
    static std::filesystem::path archivePath();                   // "Drivlo.dlb"
    // The messages of the system alerts shown in any window, and their closing.
    static std::vector<std::string> alertMessages();
    static void dismissAlerts();

private:
    struct Environment;
    std::unique_ptr<Environment> environment_;
};
