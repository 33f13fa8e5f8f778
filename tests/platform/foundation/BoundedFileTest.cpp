#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/BoundedFile.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Outcome = BoundedFile::Outcome;

// A file the user or another program put in place is read only when it is a
// regular file within its bound; a FIFO is refused without waiting on a writer.
TEST_F(DrivloTest, OnlyARegularFileWithinItsBoundIsRead) {
    const auto dir = home() / "inputs";
    std::filesystem::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::ofstream(dir / "small.json") << R"({"a": 1})";
    std::ofstream(dir / "large.json") << std::string(101, 'x');
    std::ofstream(dir / "empty.json");
    std::filesystem::create_symlink(dir / "small.json", dir / "link.json");

    struct Case {
        const char* name;
        Outcome outcome;
        const char* text;  // the bytes when read, else why refused
    };
    const Case cases[] = {
        {"missing.json", Outcome::Missing, ""},
        {"folder.json", Outcome::Refused, "is a folder"},
        {"fifo.json", Outcome::Refused, "is a FIFO"},
        {"large.json", Outcome::Refused, "is larger than 100 bytes"},
        {"small.json", Outcome::Read, R"({"a": 1})"},
        {"link.json", Outcome::Read, R"({"a": 1})"},
        {"empty.json", Outcome::Read, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = BoundedFile::read(dir / c.name, 100);
        EXPECT_EQ(file.outcome, c.outcome);
        EXPECT_EQ(c.outcome == Outcome::Read ? file.bytes : file.why, c.text);
    }
    EXPECT_EQ(BoundedFile::read(dir / "large.json", 101).bytes, std::string(101, 'x')) << "the bound itself is allowed";
    EXPECT_EQ(BoundedFile::read("/dev/zero", 100).why, "is a device");
}
}  // namespace
