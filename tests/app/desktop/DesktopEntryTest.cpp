#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "tests/app/desktop/DesktopServices.h"

namespace fs = std::filesystem;

namespace {
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// `drivlo install-desktop` into a scratch user's folders, asked back through
// the desktop's own tools: the file manager's type of a backup file and the
// program it opens it with.
TEST(DesktopEntryTest, ABackupFileOpensWithDrivloFromTheFileManager) {
    std::string folder = (fs::temp_directory_path() / "drivlo-desktop-entry-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const fs::path scratch = folder;
    std::map<std::string, std::optional<std::string>> saved;
    auto set = [&](const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    };
    set("XDG_DATA_HOME", (scratch / "data").string());
    set("XDG_DATA_DIRS", (scratch / "data").string() + ":/usr/share");
    set("XDG_CONFIG_HOME", (scratch / "config").string());
    set("XDG_CONFIG_DIRS", (scratch / "config").string());
    set("DRIVLO_HOME", (scratch / "home").string());

    const auto installed = runProgram({DRIVLO_BINARY, "install-desktop"});
    ASSERT_TRUE(installed) << "install-desktop failed";
    const fs::path backup = scratch / "Drivlo Backup.dlb";
    std::ofstream(backup) << "PK\x03\x04 not read here";
    const auto type = runProgram({"gio", "info", "-a", "standard::content-type", backup.string()});
    ASSERT_TRUE(type);
    EXPECT_NE(type->find("standard::content-type: application/drivlotrackerbackup"), std::string::npos) << *type;
    const auto chosen = runProgram({"xdg-mime", "query", "default", "application/drivlotrackerbackup"});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(trimmed(*chosen), "drivlo.desktop");

    std::stringstream entry;
    entry << std::ifstream(scratch / "data" / "applications" / "drivlo.desktop").rdbuf();
    EXPECT_NE(entry.str().find("Exec=\"" + fs::canonical(DRIVLO_BINARY).string() + "\" open-file %f\n"),
              std::string::npos)
        << entry.str();
    EXPECT_TRUE(runProgram({"desktop-file-validate", (scratch / "data" / "applications" / "drivlo.desktop").string()}))
        << "not a valid desktop entry";
    EXPECT_TRUE(fs::exists(scratch / "data" / "icons" / "hicolor" / "128x128" / "apps" / "drivlo.png"));

    for (const auto& [name, value] : saved) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    fs::remove_all(scratch);
}
}  // namespace
