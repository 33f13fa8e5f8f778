/*
 * Runs NSFileManager on real files and folders below the test's home folder. The return values
 * differ in sense: createFileAtPath and fileExistsAtPath return true for success or presence,
 * while the move, copy, remove and create-directory calls return true when they fail. Reads and
 * sizes come back as optionals, empty when there is no such file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/TestEnvironment.h"

namespace {
namespace fs = std::filesystem;

class NSFileManagerTest : public DrivloTest {
protected:
    std::string path(const std::string& name) const { return (home() / name).string(); }
    static Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
    void put(const std::string& name, const std::string& text) const {
        // Makes parent folders first so tests can name nested files directly. It uses the standard
        // library, so the setup does not lean on the write call under test.
        fs::create_directories(fs::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Keeps a missing file (nullopt) apart from an empty one (""), which the replace test depends
    // on.
    std::optional<std::string> text(const std::string& name) const {
        auto b = NSFileManager::contentsAtPath(path(name));
        return b ? std::optional<std::string>(std::string(b->begin(), b->end())) : std::nullopt;
    }
};
}  // namespace

TEST_F(NSFileManagerTest, CreateFileWritesReplacesAndLeavesNoTemporaryFile) {
    // The length of 7 is given because a plain literal would stop at the embedded null and leave
    // just "one".
    ASSERT_TRUE(NSFileManager::createFileAtPath(path("a.bin"), bytes(std::string("one\0two", 7))));
    EXPECT_EQ(text("a.bin"), std::string("one\0two", 7));
    EXPECT_EQ(NSFileManager::fileSize(path("a.bin")), 7u);
    ASSERT_TRUE(NSFileManager::createFileAtPath(path("a.bin"), Bytes{}));
    EXPECT_EQ(text("a.bin"), "");
    EXPECT_EQ(NSFileManager::fileSize(path("a.bin")), 0u);
    // Listing the whole folder is what would reveal a leftover temporary file beside the target.
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(home().string()), std::vector<std::string>{"a.bin"});
}

TEST_F(NSFileManagerTest, CreateFileFailsWithoutItsFolderAndLogsWhy) {
    SystemLog::startCapture();
    EXPECT_FALSE(NSFileManager::createFileAtPath(path("missing/a.bin"), bytes("x")));
    // An empty name leaves the home folder itself as the target, which cannot be written as a
    // file.
    EXPECT_FALSE(NSFileManager::createFileAtPath(path(""), bytes("x")));
    auto lines = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_EQ(lines.size(), 2u);
    // A failed write must not create the missing folder or leave part of a file behind.
    EXPECT_TRUE(NSFileManager::contentsOfDirectoryAtPath(home().string()).empty());
}

TEST_F(NSFileManagerTest, MoveRefusesToReplaceAnExistingItem) {
    put("src.txt", "source");
    put("dst.txt", "destination");
    // True means the move was refused; both files must then keep their contents.
    EXPECT_TRUE(NSFileManager::moveItemAtPath(path("src.txt"), path("dst.txt")));
    EXPECT_EQ(text("src.txt"), "source");
    EXPECT_EQ(text("dst.txt"), "destination");

    EXPECT_FALSE(NSFileManager::moveItemAtPath(path("src.txt"), path("moved.txt")));
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(path("src.txt")));
    EXPECT_EQ(text("moved.txt"), "source");
    EXPECT_TRUE(NSFileManager::moveItemAtPath(path("src.txt"), path("again.txt")));  // source gone
}

TEST_F(NSFileManagerTest, CopyDuplicatesFilesAndFoldersButNeverOverwrites) {
    put("dir/a.txt", "a");
    put("dir/sub/b.txt", "b");
    // False means success here. The folder is copied with what lies below it, and the source stays
    // in place.
    EXPECT_FALSE(NSFileManager::copyItemAtPath(path("dir"), path("copy")));
    EXPECT_EQ(text("copy/sub/b.txt"), "b");
    EXPECT_EQ(text("dir/a.txt"), "a");
    EXPECT_FALSE(NSFileManager::copyItemAtPath(path("dir/a.txt"), path("a2.txt")));
    EXPECT_EQ(text("a2.txt"), "a");

    put("taken.txt", "keep");
    EXPECT_TRUE(NSFileManager::copyItemAtPath(path("dir/a.txt"), path("taken.txt")));
    EXPECT_EQ(text("taken.txt"), "keep");
    EXPECT_TRUE(NSFileManager::copyItemAtPath(path("nothing"), path("x")));
}

TEST_F(NSFileManagerTest, RemoveTakesWholeFoldersAndReportsMissingItems) {
    put("dir/sub/b.txt", "b");
    // Removes the folder with its contents; the second attempt finds nothing and reports failure.
    EXPECT_FALSE(NSFileManager::removeItemAtPath(path("dir")));
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(path("dir")));
    EXPECT_TRUE(NSFileManager::removeItemAtPath(path("dir")));
}

TEST_F(NSFileManagerTest, CreateDirectoryWithAndWithoutIntermediates) {
    // With false the parent must already exist, and a/b does not; true makes the missing parents
    // on the way.
    EXPECT_TRUE(NSFileManager::createDirectoryAtPath(path("a/b/c"), false));
    EXPECT_FALSE(NSFileManager::createDirectoryAtPath(path("a/b/c"), true));
    EXPECT_TRUE(fs::is_directory(path("a/b/c")));
    EXPECT_FALSE(NSFileManager::createDirectoryAtPath(path("a/b/c"), true));  // already there is fine
    EXPECT_TRUE(NSFileManager::createDirectoryAtPath(path("a/b/c"), false));   // but not when asked to create it
    put("file", "x");
    // An existing item is accepted only when it is a folder; a file of that name is a failure even
    // with true.
    EXPECT_TRUE(NSFileManager::createDirectoryAtPath(path("file"), true));
}

TEST_F(NSFileManagerTest, QueriesOnMissingItemsAndFolders) {
    put("dir/b.txt", "bb");
    put("dir/a.txt", "a");
    fs::create_directories(path("dir/c"));
    // The names come back sorted although b.txt was written first, and the subfolder is listed
    // with the files.
    EXPECT_EQ(NSFileManager::contentsOfDirectoryAtPath(path("dir")), (std::vector<std::string>{"a.txt", "b.txt", "c"}));
    EXPECT_TRUE(NSFileManager::contentsOfDirectoryAtPath(path("none")).empty());
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(path("dir")));
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(path("none")));
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(""));
    // A folder exists but has neither contents nor size, so it reads like a missing file here.
    EXPECT_FALSE(NSFileManager::contentsAtPath(path("dir")));
    EXPECT_FALSE(NSFileManager::contentsAtPath(path("none")));
    EXPECT_FALSE(NSFileManager::fileSize(path("dir")));
    EXPECT_FALSE(NSFileManager::fileSize(path("none")));
}
