/*
 * Checks how Container picks its root folder from the environment, makes its subfolders, and lets
 * one holder at a time take its lock. The tests steer it by changing DRIVLO_HOME, XDG_DATA_HOME
 * and HOME, which it reads again on each call. These variables belong to the whole process, so the
 * fixture saves them in SetUp and puts them back in TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/foundation/Container.h"
#include "platform/foundation/ContainerLock.h"
#include "tests/support/TestEnvironment.h"

namespace {
// Restores the variables the container reads, whatever a case sets.
class ContainerTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        for (const char* name : {"DRIVLO_HOME", "XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // Keeps a copy, since a later setenv may invalidate the pointer getenv gave. nullopt
            // records a variable that wasn't set, which differs from one set to an empty text.
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        // Runs before the base TearDown, so that one finds the environment as its own SetUp left
        // it.
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        DrivloTest::TearDown();
    }
    // A null value removes the variable, which lets a case table tell unset from empty.
    static void set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
}  // namespace

TEST_F(ContainerTest, RootFollowsDrivloHomeThenXdgDataHomeThenHome) {
    const std::string base = home().string();
    // The cases hold c_str() pointers into these strings, so the strings must outlive them.
    const std::string drivlo = base + "/own", xdg = base + "/xdg", user = base + "/user";
    struct Case {
        const char* drivloHome;
        const char* xdgDataHome;
        std::string expected;
    };
    // DRIVLO_HOME is taken as the root itself, while the two fallbacks add a folder: base/own
    // stays as it is, but base/xdg becomes base/xdg/drivlo.
    const std::vector<Case> cases = {
        {drivlo.c_str(), xdg.c_str(), drivlo},
        {nullptr, xdg.c_str(), xdg + "/drivlo"},
        {"", xdg.c_str(), xdg + "/drivlo"},           // empty means unset
        {nullptr, "", user + "/.local/share/drivlo"},
        {nullptr, "relative/data", user + "/.local/share/drivlo"},  // XDG paths must be absolute
        {nullptr, nullptr, user + "/.local/share/drivlo"},
    };
    for (const auto& c : cases) {
        set("DRIVLO_HOME", c.drivloHome);
        set("XDG_DATA_HOME", c.xdgDataHome);
        set("HOME", user.c_str());
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Container::root(), std::filesystem::path(c.expected));
        // Asking for the root has also created it, together with missing parents such as
        // .local/share.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST_F(ContainerTest, SubFoldersAreCreatedOnDemandUnderTheCurrentRoot) {
    namespace fs = std::filesystem;
    // Nothing has asked for a folder yet, so its later existence must come from the calls below.
    EXPECT_FALSE(fs::exists(home() / "Documents"));
    EXPECT_EQ(Container::applicationSupportDirectory(), home() / "Library/Application Support");
    EXPECT_EQ(Container::documentDirectory(), home() / "Documents");
    EXPECT_EQ(Container::preferencesDirectory(), home() / "Library/Preferences");
    EXPECT_EQ(Container::temporaryDirectory(), home() / "tmp");
    for (const char* sub : {"Library/Application Support", "Documents", "Library/Preferences", "tmp"})
        EXPECT_TRUE(fs::is_directory(home() / sub)) << sub;

    // Each call reads the environment again.
    const auto other = home() / "other";
    set("DRIVLO_HOME", other.c_str());
    EXPECT_EQ(Container::documentDirectory(), other / "Documents");
    EXPECT_TRUE(fs::is_directory(other / "Documents"));
}

TEST_F(ContainerTest, OneLockHolderAtATimeUntilItLetsGo) {
    ContainerLock::Failure failure{};
    std::string why;
    auto first = ContainerLock::acquire(&failure, &why);
    ASSERT_TRUE(first) << why;
    EXPECT_TRUE(std::filesystem::exists(home() / ContainerLock::kFileName));

    // flock holds per open file, so a second opening in this process stands for a second process.
    EXPECT_FALSE(ContainerLock::acquire(&failure, &why));
    // The kind of failure and its text are both written by the refused call; the successful one
    // before it had nothing to report.
    EXPECT_EQ(failure, ContainerLock::Failure::InUse);
    EXPECT_NE(why.find("is locked by another process"), std::string::npos) << why;

    // Another container is another lock.
    set("DRIVLO_HOME", (home() / "other").c_str());
    // The returned lock is a temporary and is let go at the end of this statement, while first
    // still holds the lock of the original root. The root must then be set back, or the last check
    // would ask for a different lock.
    EXPECT_TRUE(ContainerLock::acquire());
    set("DRIVLO_HOME", home().c_str());

    // Destroying the holder releases the lock; the file may stay, as its existence alone doesn't
    // mean it is held.
    first.reset();
    EXPECT_TRUE(ContainerLock::acquire()) << "free again once the holder is gone";
}

TEST_F(ContainerTest, ALockFileThatCannotBeMadeIsReportedAsSuch) {
    // A folder can't be opened for writing as a file, so taking the lock fails before any holder
    // matters. The result must be CannotLock, not InUse, which would blame another process.
    std::filesystem::create_directories(home() / ContainerLock::kFileName);  // a folder in its place
    ContainerLock::Failure failure{};
    std::string why;
    EXPECT_FALSE(ContainerLock::acquire(&failure, &why));
    EXPECT_EQ(failure, ContainerLock::Failure::CannotLock);
    EXPECT_NE(why.find("drivlo.lock: Is a directory"), std::string::npos) << why;
}
