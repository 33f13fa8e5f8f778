/*
 * Checks how picturesFolder() picks a folder from the environment, the user-dirs file and the home
 * folder. Each case sets or clears both sources and compares the answer. The environment belongs
 * to the whole process, so the fixture saves the two variables it changes and puts them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/PicturesFolder.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// The case's home folder as HOME, and XDG_PICTURES_DIR as the case says;
// both as they were afterwards.
class PicturesFolderTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        // Only variables that are set get an entry, so TearDown can tell an unset one from an
        // empty one. The values are copied because setenv may invalidate what getenv returned.
        for (const char* name : {"HOME", "XDG_PICTURES_DIR"})
            if (const char* value = std::getenv(name)) saved_[name] = value;
        setenv("HOME", home().c_str(), 1);
        unsetenv("XDG_PICTURES_DIR");
    }
    void TearDown() override {
        for (const char* name : {"HOME", "XDG_PICTURES_DIR"}) {
            auto found = saved_.find(name);
            if (found != saved_.end()) setenv(name, found->second.c_str(), 1);
            else unsetenv(name);
        }
        DrivloTest::TearDown();
    }
    // Writes the file as a desktop would, with a comment and another folder's entry before the
    // line under test, so the reader has to skip both. XDG_CONFIG_HOME must be set before this is
    // called.
    void userDirs(const std::string& line) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        fs::create_directories(config);
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement, before picturesFolder() reads it.
        std::ofstream(fs::path(config) / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                            << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                            << line << "\n";
    }
    std::map<std::string, std::string> saved_;
};

// Where the photo picker opens: the desktop's pictures folder when it names
// one that exists, by the environment first, then by its user-dirs file.
TEST_F(PicturesFolderTest, TheDesktopsPicturesFolderElseHome) {
    // "gone" is left out on purpose: it is the folder that gets named without existing.
    for (const char* made : {"Bilder", "Pictures", "named", "elsewhere"}) fs::create_directories(home() / made);
    struct Case {
        const char* what;
        // No value means the variable is unset; for the next field it means there is no user-dirs
        // file.
        std::optional<std::string> environment;
        std::optional<std::string> userDirsLine;
        fs::path expected;
    };
    // The first case names a folder in both places, which shows that the environment wins. In the
    // fourth both name the missing folder, so the answer falls back to Pictures under home.
    const Case cases[] = {
        {"the environment", (home() / "named").string(), "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home() / "named"},
        {"the user-dirs file under home", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home() / "Bilder"},
        {"the user-dirs file, a full path", std::nullopt, "XDG_PICTURES_DIR=\"" + (home() / "elsewhere").string() + "\"",
         home() / "elsewhere"},
        {"a missing folder named", (home() / "gone").string(), "XDG_PICTURES_DIR=\"$HOME/gone\"", home() / "Pictures"},
        {"nothing named", std::nullopt, std::nullopt, home() / "Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.environment) setenv("XDG_PICTURES_DIR", c.environment->c_str(), 1);
        else unsetenv("XDG_PICTURES_DIR");
        // Clears the file left by the case before. Removing a file that isn't there is not an
        // error.
        fs::remove(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs");
        if (c.userDirsLine) userDirs(*c.userDirsLine);
        EXPECT_EQ(picturesFolder(), c.expected);
    }
    // The last case left the variable unset and no file, so with Pictures gone too, only home
    // itself remains. The folder is empty, which fs::remove needs.
    fs::remove(home() / "Pictures");
    EXPECT_EQ(picturesFolder(), home()) << "without a pictures folder";
}

}  // namespace
