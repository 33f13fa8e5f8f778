#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserNotice.h"
#include "store/logging/FileLogger.h"
#include "tests/support/TestEnvironment.h"

namespace {
// The log file's lines carry the time of day outside, in the local zone: here
// a quarter second past 13:00 in Vienna.
class FileLoggerTest : public DrivloTest {
protected:
    static constexpr const char* kStamp = "2024-03-15 13:00:00.250+0100 ";

    void SetUp() override {
        DrivloTest::SetUp();
        wall_ = std::make_shared<VirtualClock>(kStartTime + 0.25);
        Clock::setWall(wall_);
        if (const char* zone = std::getenv("TZ")) zone_ = zone;
        setenv("TZ", "Europe/Vienna", 1);
        ::tzset();
    }
    void TearDown() override {
        if (zone_) setenv("TZ", zone_->c_str(), 1);
        else unsetenv("TZ");
        ::tzset();
        DrivloTest::TearDown();
    }
    static std::string logText() {
        std::stringstream read;
        read << std::ifstream(FileLogger::logFilePath()).rdbuf();
        return read.str();
    }

    std::shared_ptr<VirtualClock> wall_;
    std::optional<std::string> zone_;
};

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
    EXPECT_EQ(text.str(), std::string(kStamp) + "first line\n" + kStamp + "CRASH: 100% sure\n");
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
    EXPECT_EQ(logText(), std::string(kStamp) + "a later line\n");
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
    EXPECT_EQ(logText(), std::string(kStamp) + "Map roads are not drawn: not an extract\n" + kStamp +
                          "settings.json ignored: it is a FIFO\n" + kStamp + "xdg-open https://example.org: no browser\n" +
                          kStamp + "a line of the logger's own\n");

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
    EXPECT_EQ(logText(), std::string(kStamp) + "the logger's own still\n");
}

// As a system log shows them: every line with its time, a program's output
// line by line after the prefix that says whose it is, and no control
// character of outside text reaching whoever reads the file in a terminal.
TEST_F(FileLoggerTest, EveryLineHasItsTimeAndAProgramsLinesTheirPrefix) {
    SystemLog::setEchoToStderr(false);
    FileLogger::collectSystemLog(true);
    SystemLog::writeEachLine("xdg-open https://example.org: ",
                             "xdg-open: no method available\r\n\n/usr/bin/browser: \x1b]0;owned\x07" "cannot open\n");
    wall_->set(kStartTime + 3600 * 24 * 30);  // a month on, and summer time
    FileLogger::instance().writeToTextFileWithText("a kept mail: \"\x1b[2JReport\"\nits second line");
    SystemLog::write("");
    FileLogger::collectSystemLog(false);
    SystemLog::setEchoToStderr(true);
    const std::string later = "2024-04-14 14:00:00.000+0200 ";
    EXPECT_EQ(logText(), std::string(kStamp) + "xdg-open https://example.org: xdg-open: no method available\n" + kStamp +
                             "xdg-open https://example.org: /usr/bin/browser: \\x1b]0;owned\\x07cannot open\n" + later +
                             "a kept mail: \"\\x1b[2JReport\"\n" + later + "its second line\n" + later + "\n");
}

// The logger's own lines, the system log not collected, reach the file as
// escaped as those the system log hands it.
TEST_F(FileLoggerTest, TheLoggersOwnLinesAreEscapedWhenNotCollected) {
    SystemLog::setEchoToStderr(false);
    FileLogger::instance().writeToTextFileWithText("a kept mail: \"\x1b[2JReport\"\r\nits second line\n");
    SystemLog::setEchoToStderr(true);
    EXPECT_EQ(logText(), std::string(kStamp) + "a kept mail: \"\\x1b[2JReport\"\n" + kStamp + "its second line\n");
}
}  // namespace
