#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserNotice.h"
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

// With the system log collected (as the application does), every line logged
// anywhere reaches the log file, with the terminal's echo off and from other
// threads too, each once; one the file refuses leaves the logger as it was.
TEST_F(FileLoggerTest, CollectedTheSystemLogReachesTheLogFile) {
    SystemLog::setEchoToStderr(false);
    FileLogger::collectSystemLog(true);
    SystemLog::write("Map roads are not drawn: not an extract");
    SystemLog::notice("settings.json ignored: it is a FIFO");
    std::thread([] { SystemLog::write("xdg-open https://example.org: no browser"); }).join();
    FileLogger::instance().writeToTextFileWithText("a line of the logger's own");
    auto text = [] {
        std::stringstream read;
        read << std::ifstream(FileLogger::logFilePath()).rdbuf();
        return read.str();
    };
    EXPECT_EQ(text(),
              "Map roads are not drawn: not an extract\nsettings.json ignored: it is a FIFO\n"
              "xdg-open https://example.org: no browser\na line of the logger's own\n");

    // A folder in the file's place: said to the system log (once), and no deadlock.
    std::filesystem::remove(FileLogger::logFilePath());
    std::filesystem::create_directory(FileLogger::logFilePath());
    SystemLog::startCapture();
    SystemLog::write("a line with nowhere to go");
    const auto captured = SystemLog::captured();
    SystemLog::stopCapture();
    EXPECT_EQ(captured.front(), "a line with nowhere to go");
    std::filesystem::remove(FileLogger::logFilePath());

    FileLogger::collectSystemLog(false);
    SystemLog::write("not collected");
    FileLogger::instance().writeToTextFileWithText("the logger's own still");
    SystemLog::setEchoToStderr(true);
    EXPECT_EQ(text(), "the logger's own still\n");
}
}  // namespace
