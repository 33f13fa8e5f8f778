/*
 * Writes files into a zip archive, reads them back and checks what writer and reader report when
 * they cannot do their work. The shared helper builds an archive with one real entry and one whose
 * source is absent, and the tests open it, compare its entry list and extract by index. A failed
 * extraction returns a message and a successful one returns nothing, which is why success is
 * checked with ASSERT_FALSE.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/NSFileManager.h"
#include "store/backup/ZipArchiveReader.h"
#include "store/backup/ZipArchiveWriter.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
class ZipArchiveTest : public DrivloTest {
protected:
    fs::path archiveOf(const std::string& entry, const std::string& content) {
        auto source = home() / "source.txt";
        // The unnamed stream is destroyed at the end of this statement, so the content is flushed
        // to disk before addFile reads it.
        std::ofstream(source, std::ios::binary) << content;
        auto archive = home() / "a.zip";
        std::string error;
        auto writer = ZipArchiveWriter::create(archive, &error);
        EXPECT_TRUE(writer) << error;
        EXPECT_FALSE(writer->addFile(entry, source));
        EXPECT_FALSE(writer->addFile("missing", home() / "not-there"));
        // A zip file's directory of entries comes at its end, so the archive can be read only
        // after a successful close.
        EXPECT_FALSE(writer->close());
        return archive;
    }
};

TEST_F(ZipArchiveTest, EntriesComeBackAsWrittenAndAMissingSourceIsAnEmptyEntry) {
    std::string content(100000, 'x');
    auto archive = archiveOf("big.txt", content);
    EXPECT_LT(fs::file_size(archive), 2000u) << "deflated";

    std::string error;
    auto reader = ZipArchiveReader::open(archive, &error);
    ASSERT_TRUE(reader) << error;
    ASSERT_EQ(reader->entries().size(), 2u);
    EXPECT_EQ(reader->entries()[0].name, "big.txt");
    EXPECT_EQ(reader->entries()[0].uncompressedSize, content.size());
    EXPECT_EQ(reader->entries()[1].name, "missing");
    EXPECT_EQ(reader->entries()[1].uncompressedSize, 0u);

    std::uint64_t written = 0;
    // The limit equals the entry's size and still passes, so it is inclusive; the empty entry
    // below passes with a limit of 0.
    ASSERT_FALSE(reader->extract(0, home() / "out.txt", content.size(), &written));
    EXPECT_EQ(written, content.size());
    auto bytes = NSFileManager::contentsAtPath((home() / "out.txt").string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
    ASSERT_FALSE(reader->extract(1, home() / "empty", 0));
    EXPECT_EQ(fs::file_size(home() / "empty"), 0u);
}

TEST_F(ZipArchiveTest, ExtractionStopsAtTheByteLimitWhateverTheEntryClaimsAndLeavesNoFile) {
    auto archive = archiveOf("big.txt", std::string(100000, 'x'));
    std::string error;
    auto reader = ZipArchiveReader::open(archive, &error);
    ASSERT_TRUE(reader) << error;
    // One byte below the 100000 that the entry unpacks to, so extraction fails at the very end and
    // the output already begun has to be removed.
    auto failure = reader->extract(0, home() / "out.txt", 99999);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("more than 99999 bytes"), std::string::npos) << *failure;
    EXPECT_FALSE(fs::exists(home() / "out.txt"));
}

TEST_F(ZipArchiveTest, AnArchiveThatCannotBeCreatedSaysWhy) {
    // A folder already standing at the archive's path makes creating the file fail.
    fs::create_directories(home() / "a folder.zip");
    std::string error;
    EXPECT_FALSE(ZipArchiveWriter::create(home() / "a folder.zip", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}
}  // namespace
