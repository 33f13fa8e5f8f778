/*
 * Plants a symbolic or hard link at a place where the application writes, runs that write, and
 * checks that the file and folder behind the link are unchanged. A table pairs each place with the
 * kind of link and the code that writes there, and a single loop rebuilds the outside files and
 * the container for each row. What the write itself returns is not checked, since it may refuse or
 * replace the link as long as nothing gets out. A last test covers the permissions of the backup
 * archive.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/cloud/FIRDatabase.h"
#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/mail/MailOutbox.h"
#include "store/DorodModel.h"
#include "store/backup/BackupProcess.h"
#include "store/logging/FileLogger.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
// A file that is missing reads as empty too, so an empty result alone does not prove that the file
// is still there.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path support() { return Container::applicationSupportDirectory(); }

// The result of loading is left unchecked on purpose: with a link planted at the store's place, a
// refusal to open is as good an outcome as a new file.
void openAndCloseStore() {
    NSPersistentContainer store("Dorod", dorodModel(), support());
    store.loadPersistentStores();
    store.close();
}

// Another program plants links in the container; whatever the application
// writes there never reaches, through them, a file or folder outside it.
class PlantedLinkTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        // A sibling of the container: /tmp/x gives /tmp/x-outside. It is outside the container,
        // yet normally on the same file system, which a hard link needs.
        outside_ = home().string() + "-outside";
        SystemLog::setEchoToStderr(false);
    }
    void TearDown() override {
        SystemLog::setEchoToStderr(true);
        fs::remove_all(outside_);
        DrivloTest::TearDown();
    }
    // An empty file and folder outside the container. Empty, so that a store
    // opened through a link would take the file for a new one and write into it.
    void makeOutside() {
        // Starts from nothing each time, so a write that got out in one case cannot make the next
        // one fail.
        fs::remove_all(outside_);
        fs::create_directories(outside_ / "folder");
        std::ofstream(outside_ / "file").flush();
        ::chmod((outside_ / "file").c_str(), 0644);
    }
    fs::path outside_;
};

TEST_F(PlantedLinkTest, NothingIsWrittenThroughALinkPlantedInTheContainer) {
    // A hard link is a second name for the same file, so a test for symbolic links does not notice
    // it. Writing in place changes the outside file; putting a new file under the name does not.
    enum class Plant { LinkToFile, LinkToFolder, HardLink };
    struct Case {
        const char* name;
        std::function<fs::path()> where;  // what is planted, in the container
        Plant plant;
        std::function<void()> write;  // the application writing there
    };
    const auto log = [] { FileLogger::instance().writeToTextFileWithText("a line"); };
    // Fills the log with 5 << 20, that is 5242880, bytes and a line end, so that the next line
    // goes through the temporary file its case plants a link at.
    const auto logPastItsLimit = [log] {
        std::ofstream(FileLogger::logFilePath()) << std::string(5 << 20, 'x') << '\n';
        log();
    };
    // The run loop is emptied so that a queued write happens before the outside files are checked.
    const auto database = [] {
        FIRDatabase::resetDatabase();
        FIRDatabase::database().updateChildValues("user_records/u1", {{"name", "Pat"}});
        RunLoop::main().runUntilIdle();
    };
    const auto settings = [] {
        NSUserDefaults::resetStandardUserDefaults();
        NSUserDefaults::standardUserDefaults().setInteger("kAppLaunchCount", 3);
        NSUserDefaults::standardUserDefaults().synchronize();
    };
    // The loop has just removed the Library folder, so a store must be made first; without a store
    // file the backup would stop before it reached the archive.
    const auto backup = [] {
        openAndCloseStore();
        BackupProcess().generateBackup();
    };
    const auto mail = [] { MailOutbox::deliver({"", "", {"pat@example.com"}, "Drivlo", "a message", false, {}}); };
    // A message the mail program took moves from the Outbox to "Sent".
    const auto sent = [mail] {
        mail();
        for (const auto& message : MailOutbox::messages()) MailOutbox::markSent(message);
        EXPECT_TRUE(MailOutbox::messages().empty()) << "a sent message never stays to be sent again";
    };
    const Case cases[] = {
        {"log", [] { return Container::documentDirectory() / "Log.txt"; }, Plant::LinkToFile, log},
        {"log, hard-linked", [] { return Container::documentDirectory() / "Log.txt"; }, Plant::HardLink, log},
        {"log's temporary", [] { return Container::documentDirectory() / "Log.txt.tmp"; }, Plant::LinkToFile,
         logPastItsLimit},
        {"documents", [] { return Container::root() / "Documents"; }, Plant::LinkToFolder, log},
        {"database's temporary", [] { return support() / "LocalDatabase.json.tmp"; }, Plant::LinkToFile, database},
        {"database's folder", [] { return Container::root() / "Library"; }, Plant::LinkToFolder, database},
        {"settings", [] { return Container::preferencesDirectory() / "drivlo.settings.json"; }, Plant::HardLink,
         settings},
        {"preferences", [] { return Container::root() / "Library" / "Preferences"; }, Plant::LinkToFolder, settings},
        {"backup archive", [] { return support() / "Drivlo.dlb"; }, Plant::LinkToFile, backup},
        {"backup archive, hard-linked", [] { return support() / "Drivlo.dlb"; }, Plant::HardLink, backup},
        {"store", [] { return support() / "Dorod.sqlite"; }, Plant::LinkToFile, openAndCloseStore},
        {"store's log", [] { return support() / "Dorod.sqlite-wal"; }, Plant::LinkToFile, openAndCloseStore},
        {"outbox", [] { return Container::root() / "Outbox"; }, Plant::LinkToFolder, mail},
        {"sent", [] { return Container::root() / "Sent"; }, Plant::LinkToFolder, sent},
        {"sent message", [] { return Container::root() / "Sent" / "000001.eml"; }, Plant::LinkToFile, sent},
        {"sent message, hard-linked", [] { return Container::root() / "Sent" / "000002.eml"; }, Plant::HardLink, sent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeOutside();
        // Removing a symbolic link deletes the link and not what it points to, so a folder link
        // left by the previous case goes without touching the outside folder.
        fs::remove_all(Container::root() / "Library");
        fs::remove_all(Container::root() / "Documents");
        fs::remove_all(Container::root() / "Outbox");
        fs::remove_all(Container::root() / "Sent");
        // The parent folders are created first, since a link cannot be made in a folder that does
        // not exist, and anything already at the place is cleared because creating a link over it
        // would fail.
        const fs::path planted = c.where();
        fs::create_directories(planted.parent_path());
        fs::remove_all(planted);
        if (c.plant == Plant::LinkToFile) fs::create_symlink(outside_ / "file", planted);
        if (c.plant == Plant::LinkToFolder) fs::create_directory_symlink(outside_ / "folder", planted);
        if (c.plant == Plant::HardLink) fs::create_hard_link(outside_ / "file", planted);

        c.write();

        EXPECT_EQ(readFile(outside_ / "file"), "");
        EXPECT_TRUE(fs::is_empty(outside_ / "folder"));
        // Catches a write that only tightened the permissions through the link. It also fails when
        // the outside file is gone, which the empty text above would not show.
        EXPECT_EQ(fs::status(outside_ / "file").permissions(), static_cast<fs::perms>(0644));
    }
}

// The backup archive holds the whole store, so it is the owner's alone, also
// when an earlier archive was readable by others.
TEST_F(PlantedLinkTest, TheBackupArchiveIsOwnerOnly) {
    // The backup needs a store file to pack; without one the earlier archive would stay as it is,
    // with its old permissions.
    openAndCloseStore();
    std::ofstream(support() / "Drivlo.dlb") << "an earlier archive";
    ::chmod((support() / "Drivlo.dlb").c_str(), 0644);
    BackupProcess().generateBackup();
    // An exact match with 0600: the read bits that 0644 gave to the group and to others must be
    // gone, whether the archive was replaced or rewritten.
    EXPECT_EQ(fs::status(support() / "Drivlo.dlb").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}
}  // namespace
