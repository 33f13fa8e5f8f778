#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/desktop/DesktopServices.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kBackupType = "application/drivlotrackerbackup";

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}
std::string readText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// `drivlo install-desktop` for a scratch user whose folders lie beside the
// built program (so the program can be given other names by hard links): a
// display is named, no desktop environment is, and web pages go to BROWSER, a
// recorder. The environment is put back as it was when the case ends.
class DesktopEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder = (fs::path(DRIVLO_BINARY).parent_path() / "desktop-entry-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        scratch_ = folder;
        useDataHome(scratch_ / "data");
        set("XDG_CONFIG_HOME", (scratch_ / "config").string());
        set("XDG_CONFIG_DIRS", (scratch_ / "config").string());
        set("HOME", (scratch_ / "home").string());
        set("DRIVLO_HOME", (scratch_ / "container").string());
        set("DISPLAY", unansweredDisplay());
        leaveDesktopEnvironment(*environment_);
        const fs::path browser = scratch_ / "browser";
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (scratch_ / "browsed").string() << "'\n";
        ::chmod(browser.c_str(), 0700);
        set("BROWSER", browser.string());
    }
    void TearDown() override {
        environment_.reset();
        fs::remove_all(scratch_);
    }

    void set(const std::string& name, const std::optional<std::string>& value) { environment_->set(name, value); }
    // The data folder the command installs in and the desktop's tools search first.
    void useDataHome(const fs::path& data) {
        data_ = data;
        set("XDG_DATA_HOME", data.string());
        set("XDG_DATA_DIRS", data.string() + ":/usr/share");
    }
    fs::path entry() const { return data_ / "applications" / "drivlo.desktop"; }
    fs::path launcher() const { return data_ / "drivlo-desktop" / "open-file"; }

    // The command run by `program` (the built one unless named), bounded so a hang fails the case.
    Outcome install(const std::string& program = DRIVLO_BINARY) {
        return runToEnd({"timeout", "120", program, "install-desktop"}, scratch_);
    }
    // The program the installed entry runs, as a launcher reads it: the value
    // unescaped, split as the shell would, "%%" made "%" (GLib's own steps).
    std::vector<std::string> execArguments() const {
        GKeyFile* file = g_key_file_new();
        std::vector<std::string> arguments;
        gchar* exec = nullptr;
        gchar** argv = nullptr;
        if (g_key_file_load_from_file(file, entry().c_str(), G_KEY_FILE_NONE, nullptr) &&
            (exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr)) &&
            g_shell_parse_argv(exec, nullptr, &argv, nullptr))
            for (gchar** a = argv; *a; ++a) {
                std::string argument = *a;
                for (std::size_t at = 0; (at = argument.find("%%", at)) != std::string::npos; ++at)
                    argument.erase(at, 1);
                arguments.push_back(argument);
            }
        g_strfreev(argv);
        g_free(exec);
        g_key_file_free(file);
        return arguments;
    }
    bool entryValid() const { return runProgram({"desktop-file-validate", entry().string()}).has_value(); }

    fs::path scratch_;
    fs::path data_;
    std::unique_ptr<EnvironmentChanges> environment_ = std::make_unique<EnvironmentChanges>();
};

// The desktop's own tools, asked the way a file manager and a session without
// a desktop environment ask (xdg-mime, xdg-open), and GIO: a backup has the
// backup's type by its name or, named otherwise, by its content; another zip
// stays a zip; the entry is the user's choice for the type, and opening a
// backup runs the application on it, never the browser.
TEST_F(DesktopEntryTest, ABackupFileOpensWithDrivloFromTheFileManager) {
    const auto installed = install();
    ASSERT_EQ(installed.status, 0) << installed.output;
    EXPECT_TRUE(entryValid()) << readText(entry());
    // A launcher at a plain path of the user's data folder runs the program (whatever its own path).
    EXPECT_EQ(execArguments(), (std::vector<std::string>{launcher().string(), "%f"}));
    EXPECT_TRUE(fs::exists(data_ / "icons" / "hicolor" / "128x128" / "apps" / "drivlo.png"));
    const auto chosen = runProgram({"xdg-mime", "query", "default", kBackupType});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(trimmed(*chosen), "drivlo.desktop");

    fs::copy_file(DRIVLO_SAMPLE_BACKUP, scratch_ / "Drivlo Backup.dlb");
    fs::copy_file(DRIVLO_SAMPLE_BACKUP, scratch_ / "Drivlo Backup");  // a mail program kept no name
    fs::copy_file(DRIVLO_SAMPLE_BACKUP, scratch_ / "Drivlo Backup.zip");
    std::ofstream(scratch_ / "Dorod.sqlite") << "not a store";
    ASSERT_TRUE(runToEnd({"zip", "-q", "photos.zip", "browser", "Dorod.sqlite"}, scratch_).status == 0);
    struct Case {
        const char* file;
        const char* type;
        // GIO reads the content only when the name leaves the type open.
        bool byGio;
    };
    for (const Case& c : {Case{"Drivlo Backup.dlb", kBackupType, true}, Case{"Drivlo Backup", kBackupType, true},
                          Case{"Drivlo Backup.zip", kBackupType, false}, Case{"photos.zip", "application/zip", true}}) {
        SCOPED_TRACE(c.file);
        const std::string path = (scratch_ / c.file).string();
        const auto type = runProgram({"xdg-mime", "query", "filetype", path});
        ASSERT_TRUE(type);
        EXPECT_EQ(trimmed(*type), c.type);
        if (!c.byGio) continue;
        const auto gio = runProgram({"gio", "info", "-a", "standard::content-type", path});
        ASSERT_TRUE(gio);
        EXPECT_NE(gio->find(std::string("standard::content-type: ") + c.type), std::string::npos) << *gio;
    }

    // No X server answers at DISPLAY: the application, once run on the file,
    // says it has no display to show the window on.
    for (const std::vector<std::string>& opener :
         {std::vector<std::string>{"xdg-open"}, std::vector<std::string>{"gio", "open"}}) {
        SCOPED_TRACE(opener.front());
        auto argv = opener;
        argv.push_back((scratch_ / "Drivlo Backup").string());
        const auto opened = runToEnd(argv, scratch_);
        EXPECT_NE(opened.output.find("No display to show the window on"), std::string::npos) << opened.output;
        EXPECT_EQ(readText(scratch_ / "browsed"), "") << "the backup went to the browser";
    }
}

// Whatever the program's path holds (a character with a meaning in the
// entry's Exec key or to the shell, a line break, a control character, bytes
// that are not UTF-8), a backup opened with GIO or with xdg-open outside a
// desktop environment runs that very program on it. The command is run from
// there, then a recorder takes the program's place and says how it was run.
// A data folder whose own path the desktop's tools cannot run a program from
// is refused, nothing written.
TEST_F(DesktopEntryTest, ABackupOpensWithTheProgramWhateverItsPath) {
    struct Case {
        const char* name;
        std::string folder;
        std::string dataFolder;
        bool installed;
    };
    const Case cases[] = {
        {"percent", "100%f", "data", true},
        {"dollar", "$HOME", "data", true},
        {"backquote", "`id`", "data", true},
        {"backslash", "back\\slash", "data", true},
        {"line break", "two\nlines", "data", true},
        {"space and quotes", "a \"quoted\" 'name'", "data", true},
        {"tab", "a\tb", "data", true},
        {"control character", "bell\a", "data", true},
        {"not UTF-8", "latin\xe9", "data", true},
        {"data folder with a space", "plain", "my data", false},
        {"data folder with a percent", "plain", "100%", false},
    };
    const fs::path backup = scratch_ / "Drivlo Backup.dlb";
    fs::copy_file(DRIVLO_SAMPLE_BACKUP, backup);
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratch_ / ("case-" + std::to_string(++run));
        useDataHome(folder / c.dataFolder);
        fs::create_directories(folder / c.folder);
        const fs::path program = fs::canonical(folder / c.folder) / "drivlo";
        std::error_code linked;
        fs::create_hard_link(DRIVLO_BINARY, program, linked);
        if (linked) fs::copy_file(DRIVLO_BINARY, program);
        const auto installed = install(program.string());
        if (!c.installed) {
            EXPECT_EQ(installed.status, 1) << installed.output;
            EXPECT_NE(installed.output.find("Nothing installed: the desktop's tools cannot run a program under"),
                      std::string::npos)
                << installed.output;
            EXPECT_FALSE(fs::exists(data_)) << "nothing is written";
            continue;
        }
        ASSERT_EQ(installed.status, 0) << installed.output;
        EXPECT_TRUE(entryValid()) << readText(entry());
        fs::remove(program);
        std::ofstream(program) << "#!/bin/sh\nprintf 'ran:%s\\n' \"$@\"\n";
        ::chmod(program.c_str(), 0700);
        const std::string ran = "ran:open-file\nran:" + backup.string() + "\n";
        for (const std::vector<std::string>& opener :
             {std::vector<std::string>{"xdg-open"}, std::vector<std::string>{"gio", "open"}}) {
            SCOPED_TRACE(opener.front());
            auto argv = opener;
            argv.push_back(backup.string());
            // The opener's output ends once the program it ran has ended.
            const auto opened = runToEnd(argv, scratch_);
            EXPECT_NE(opened.output.find(ran), std::string::npos) << opened.output << readText(entry());
        }
    }
    EXPECT_EQ(readText(scratch_ / "browsed"), "") << "a backup went to the browser";
}

// What stands at the files the command writes may be anything: a FIFO is
// replaced (never waited on), a link is replaced (what it points at stays as
// it was); and a relative XDG_DATA_HOME or XDG_CONFIG_HOME is ignored, as the
// XDG rules say, for ~/.local/share and ~/.config.
TEST_F(DesktopEntryTest, PlantedFilesAndRelativeFoldersAreNotFollowed) {
    const fs::path outside = scratch_ / "outside.txt";
    struct Case {
        const char* name;
        std::function<fs::path()> plant;  // the installed file that must now be a regular file of its own
    };
    auto linkAt = [&](const fs::path& place) {
        fs::create_directories(place.parent_path());
        fs::create_symlink(outside, place);
        return place;
    };
    const Case cases[] = {
        {"FIFO at the entry",
         [&] {
             fs::create_directories(entry().parent_path());
             EXPECT_EQ(::mkfifo(entry().c_str(), 0600), 0);
             return entry();
         }},
        {"link at the entry", [&] { return linkAt(entry()); }},
        {"link at the type", [&] { return linkAt(data_ / "mime" / "packages" / "drivlo.xml"); }},
        {"link at the icon", [&] { return linkAt(data_ / "icons" / "hicolor" / "128x128" / "apps" / "drivlo.png"); }},
        {"link at the launcher", [&] { return linkAt(launcher()); }},
        {"relative folders",
         [&] {
             set("XDG_DATA_HOME", "relative-data");
             set("XDG_CONFIG_HOME", "relative-config");
             data_ = scratch_ / "home" / ".local" / "share";
             return entry();
         }},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // (A plain path: the desktop's tools run no program from a path with a space.)
        useDataHome(scratch_ / ("data-" + std::to_string(++run)));
        set("XDG_CONFIG_HOME", (scratch_ / "config").string());
        std::ofstream(outside) << "the user's own";
        const fs::path planted = c.plant();
        const bool relative = !fs::path(std::getenv("XDG_DATA_HOME")).is_absolute();
        const auto installed = install();
        ASSERT_EQ(installed.status, 0) << installed.output;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(planted))) << planted;
        EXPECT_EQ(readText(outside), "the user's own");
        EXPECT_TRUE(entryValid());
        // Asked where the command should have installed.
        useDataHome(data_);
        if (relative) set("XDG_CONFIG_HOME", (scratch_ / "home" / ".config").string());
        const auto chosen = runProgram({"xdg-mime", "query", "default", kBackupType});
        EXPECT_EQ(trimmed(chosen.value_or("")), "drivlo.desktop");
    }
    EXPECT_FALSE(fs::exists(scratch_ / "relative-data"));
    EXPECT_FALSE(fs::exists(scratch_ / "relative-config"));
}
// The command makes the container (it draws the application's icon there)
// owner-only, as every other command does: whatever the person's umask, no
// folder or file in it is open to the group or to others.
TEST_F(DesktopEntryTest, TheContainerItMakesIsTheOwnersAlone) {
    const mode_t before = ::umask(022);
    const auto installed = install();
    ::umask(before);
    ASSERT_EQ(installed.status, 0) << installed.output;
    const fs::path container = scratch_ / "container";
    EXPECT_TRUE(fs::is_regular_file(container / "Library" / "Caches" / "AppIcon.png"));
    std::vector<std::string> open;
    auto check = [&](const fs::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            open.push_back(path.string() + " " + std::to_string(info.st_mode & 0777));
    };
    check(container);
    for (const auto& found : fs::recursive_directory_iterator(container)) check(found.path());
    EXPECT_TRUE(open.empty()) << ::testing::PrintToString(open);
}
}  // namespace
