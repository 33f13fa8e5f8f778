#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"
#include "store/logging/FileLogger.h"
#include "tests/support/TestEnvironment.h"

namespace {
using FileLoggerTest = DrivloTest;

TEST_F(FileLoggerTest, EachLineReachesTheSystemLogAndTheLogFile) {
    SystemLog::startCapture();
    FileLogger::instance().writeToTextFileWithText("first line");
    FileLogger::instance().writeToTextFileWithText("CRASH: 100% sure");
    auto captured = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_EQ(captured, (std::vector<std::string>{"first line", "CRASH: 100% sure"}));

    EXPECT_EQ(FileLogger::logFilePath(), Container::documentDirectory() / "Log.txt");
    std::ifstream file(FileLogger::logFilePath());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "first line\nCRASH: 100% sure\n");
}
// What stands at Log.txt may be anything another program put there: only a
// regular file is appended to; the lines still reach the system log and the
// caller carries on, never waiting on the file.
TEST_F(FileLoggerTest, OnlyARegularFileIsAppendedTo) {
    const auto file = FileLogger::logFilePath();
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        // A reader at the other end, so a blocking open would not wait but write into it.
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"folder", [&] { std::filesystem::create_directory(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.plant();
        const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
        SystemLog::startCapture();
        FileLogger::instance().writeToTextFileWithText("a line");
        SystemLog::stopCapture();
        EXPECT_EQ(SystemLog::captured().front(), "a line");
        if (reader >= 0) {
            char byte;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "written into a FIFO";
            ::close(reader);
        }
    }
    std::filesystem::remove_all(file);
    FileLogger::instance().writeToTextFileWithText("a later line");
    std::ifstream log(file);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(), "a later line\n");
}
}  // namespace
