#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <string>

void DrivloTest::SetUp() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "drivlo-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    home_ = tmpl;
    setenv("DRIVLO_HOME", home_.c_str(), 1);
    clock_ = std::make_shared<VirtualClock>(kStartTime);
    Clock::setCurrent(clock_);
    // Process-wide services are reset here as they appear.
}

void DrivloTest::TearDown() {
    Clock::setCurrent(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
}

std::filesystem::path sharedDir() {
    if (const char* s = std::getenv("DRIVLO_SHARED")) return s;
    return std::filesystem::path(__FILE__).parent_path() / "../../../shared";
}
