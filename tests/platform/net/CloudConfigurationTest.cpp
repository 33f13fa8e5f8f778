/*
 * Checks how the cloud settings are read from cloud.json: which files are passed over and with
 * what log line, which values survive, and when a changed file is read again. write() puts a new
 * file in place, linesOfReading() captures what several reads log, and the tests then ask
 * CloudConfiguration for the values. Its functions are static and remember what they have already
 * reported, so the steps inside one test run in a fixed order on one path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UserNotice.h"
#include "platform/net/CloudConfiguration.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
// The configuration file in a folder of the test's own.
class CloudConfigurationTest : public DrivloTest {
protected:
    // DrivloTest points XDG_CONFIG_HOME at the case's own "config" folder.
    void SetUp() override {
        // The base goes first: file() is built on home(), and the folder made next must be the one
        // XDG_CONFIG_HOME points at.
        DrivloTest::SetUp();
        fs::create_directories(file().parent_path());
    }
    fs::path file() const { return home() / "config" / "drivlo" / "cloud.json"; }
    void write(const std::string& text, mode_t mode = 0600) {
        // The old file goes first so that nothing of it, its mode included, carries over to the
        // new one; remove_all would clear a folder as well.
        fs::remove_all(file());
        std::ofstream(file()) << text;
        ::chmod(file().c_str(), mode);
    }
    // What reading every value several times says.
    std::vector<std::string> linesOfReading() {
        // Nine reads through three different getters, so a message repeated per call or per value
        // would give more than the one line the tests expect.
        SystemLog::startCapture();
        for (int i = 0; i < 3; ++i) {
            CloudConfiguration::usesHostedBackend();
            CloudConfiguration::databaseURL();
            CloudConfiguration::apiKey();
        }
        SystemLog::stopCapture();
        return SystemLog::captured();
    }
};

// A file that is ignored is said once, with why and what is used instead.
TEST_F(CloudConfigurationTest, AnIgnoredFileIsSaidOnceWithWhy) {
    using ::testing::ElementsAre;
    using ::testing::HasSubstr;
    // The text itself is valid, so the mode alone, readable by group and others, is the reason the
    // file is passed over.
    write(R"({"backend": "hosted"})", 0644);
    EXPECT_THAT(linesOfReading(), ElementsAre(HasSubstr("ignored: it must be readable by its owner only (chmod 600); "
                                                        "using the environment and the embedded services.")));
    EXPECT_FALSE(CloudConfiguration::usesHostedBackend());

    write(R"({"backend": "hosted", )");
    EXPECT_THAT(linesOfReading(), ElementsAre(HasSubstr("ignored: it is not a JSON object")));

    // Well-formed JSON of a little over 70000 bytes, so only its size can rule it out.
    write("{\"backend\": \"" + std::string(70000, 'x') + "\"}");
    EXPECT_THAT(linesOfReading(), ElementsAre(HasSubstr("ignored: it is larger than 65536 bytes")));

    fs::remove(file());
    fs::create_directories(file());
    EXPECT_THAT(linesOfReading(), ElementsAre(HasSubstr("ignored: it is a folder")));
    fs::remove(file());
    // A plain open of a FIFO for reading waits for a writer, and none comes here: the kind of file
    // has to be known before such an open, or this step would hang.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    EXPECT_THAT(linesOfReading(), ElementsAre(HasSubstr("ignored: it is a FIFO")));
    fs::remove(file());

    // A value of the wrong type costs only itself: both keys are named in one line, the backend
    // still applies and the database address reads as empty.
    write(R"({"backend": "hosted", "database_url": 5, "api_key": {"k": "v"}})");
    EXPECT_THAT(linesOfReading(),
                ElementsAre(HasSubstr(": \"api_key\", \"database_url\" ignored, not a text; its other values are used.")));
    EXPECT_TRUE(CloudConfiguration::usesHostedBackend());
    EXPECT_EQ(CloudConfiguration::databaseURL(), "");
}

TEST_F(CloudConfigurationTest, AGoodFileIsReadSilentlyAndAgainOnlyWhenItChanges) {
    write(R"({"backend": "hosted", "database_url": "https://one.example/"})");
    EXPECT_TRUE(linesOfReading().empty());
    // The slash at the end of the address in the file is dropped.
    EXPECT_EQ(CloudConfiguration::databaseURL(), "https://one.example");
    write(R"({"backend": "hosted", "database_url": "https://a-second-address.example"})");
    EXPECT_EQ(CloudConfiguration::databaseURL(), "https://a-second-address.example");
    // A value in the environment wins over the same value in the file.
    setenv("DRIVLO_DATABASE_URL", "https://from-the-environment.example", 1);
    EXPECT_EQ(CloudConfiguration::databaseURL(), "https://from-the-environment.example");
}
}  // namespace
