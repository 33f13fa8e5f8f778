/*
 * Checks which permissions ContainerPrivacy::tighten changes in the container and which it must
 * leave alone. Each case builds a new outside folder and a new Documents folder, plants one file,
 * folder or link, runs tighten and then compares modes on both sides. The log is captured around
 * that one call, so the number of messages can be tied to its result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Container.h"
#include "platform/foundation/ContainerPrivacy.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/TestEnvironment.h"

namespace {
namespace fs = std::filesystem;

// symlink_status doesn't follow links, so for a link this is the mode of the link itself, which
// Linux reports as 0777, and not that of its target.
fs::perms modeOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

class ContainerPrivacyTest : public DrivloTest {};

// Tightening the container takes group and others from what is the
// container's own, and from nothing else: not through a link, and not from a
// file that has other names (a hard link may name a file outside).
TEST_F(ContainerPrivacyTest, TighteningTheContainerLeavesWhatIsLinkedFromOutsideAsItWas) {
    enum class Plant { File, Folder, LinkToFile, LinkToFolder, HardLink };
    struct Case {
        const char* what;
        fs::path where;  // in the container
        Plant plant;
        // A hard link shares its mode with the file outside, so it must stay 0644: tightening the
        // one name would tighten the other.
        fs::perms after;  // of what is in the container
        // Also decides the expected return value: tighten gives false exactly when a message is
        // expected.
        bool logged;
    };
    const fs::path documents = Container::root() / "Documents";
    const Case cases[] = {
        {"a file of its own", documents / "Log.txt", Plant::File, fs::perms(0600), false},
        {"a folder of its own", documents / "Inbox", Plant::Folder, fs::perms(0700), false},
        {"the log, hard-linked outside", documents / "Log.txt", Plant::HardLink, fs::perms(0644), true},
        {"the log, a link outside", documents / "Log.txt", Plant::LinkToFile, fs::perms(0777), false},
        {"the documents, a link outside", documents, Plant::LinkToFolder, fs::perms(0777), false},
    };
    // The suffix is added to the string, not as a path part, so the folder lies beside home() and
    // not inside it.
    const fs::path outside = home().string() + "-outside";
    SystemLog::setEchoToStderr(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(outside);
        // In the last case Documents is itself a link. remove_all deletes a link without following
        // it, and the next case starts with nothing at this path.
        fs::remove_all(documents);
        fs::create_directories(outside / "folder");
        // The modes that follow are set by chmod because those given at creation depend on the
        // process's umask.
        std::ofstream(outside / "file") << "outside";
        ::chmod((outside / "file").c_str(), 0644);
        ::chmod((outside / "folder").c_str(), 0755);
        // Makes only the parent, since a link can't be created where something already exists. For
        // the Documents case that is the container root.
        fs::create_directories(c.where.parent_path());
        switch (c.plant) {
            case Plant::File:
                std::ofstream(c.where) << "inside";
                ::chmod(c.where.c_str(), 0644);
                break;
            case Plant::Folder:
                fs::create_directories(c.where);
                ::chmod(c.where.c_str(), 0755);
                break;
            case Plant::LinkToFile: fs::create_symlink(outside / "file", c.where); break;
            case Plant::LinkToFolder: fs::create_directory_symlink(outside / "folder", c.where); break;
            case Plant::HardLink: fs::create_hard_link(outside / "file", c.where); break;
        }
        // Capture starts after the planting, so only what tighten logs is counted.
        SystemLog::startCapture();
        const bool all = ContainerPrivacy::tighten(Container::root());
        SystemLog::stopCapture();

        EXPECT_EQ(modeOf(c.where), c.after);
        EXPECT_EQ(modeOf(outside / "file"), fs::perms(0644));
        EXPECT_EQ(modeOf(outside / "folder"), fs::perms(0755));
        EXPECT_EQ(all, !c.logged);
        EXPECT_EQ(SystemLog::captured().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(SystemLog::captured()[0].find("has other names"), std::string::npos) << SystemLog::captured()[0];
        }
    }
    // The echo setting is shared by the whole process, so it is turned on again for later tests.
    SystemLog::setEchoToStderr(true);
    fs::remove_all(outside);
}

}  // namespace
