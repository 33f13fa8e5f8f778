#include <gtest/gtest.h>

#include <fstream>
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
}  // namespace
