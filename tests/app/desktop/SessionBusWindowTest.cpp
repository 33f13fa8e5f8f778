#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/app/desktop/DesktopServices.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
std::string readText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// What a bad session bus leaves behind while `drivlo app` runs: undone when it goes.
struct PlantedBus {
    std::unique_ptr<SilentBus> silent;
    std::unique_ptr<DesktopBus> daemon;
    ~PlantedBus() { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }
};

// `drivlo app` on an X server of the test's own (Xvfb; SDL's dummy display
// without one), each run a process of its own (SDL decides once per process
// whether it uses the bus), with a session bus that is no use: the window
// opens all the same and xdotool finds it. The application says where to
// start only once its window is there; the notices go to the terminal, as
// the log says.
TEST(SessionBusWindowTest, TheWindowOpensWhateverTheSessionBusDoes) {
    struct Case {
        const char* name;
        std::function<void(PlantedBus&, const fs::path&)> plant;
        // A line the log file must hold, when the notices had to do without the bus.
        const char* logged;
        // How many connections the silent bus may see: the notices' one, never SDL's.
        int knocks;
    };
    const Case cases[] = {
        {"a bus that takes the connection and never answers",
         [](PlantedBus& bus, const fs::path& scratch) {
             bus.silent = std::make_unique<SilentBus>(scratch / "silent-bus");
         },
         "Notices are printed: no session bus: ", 1},
        {"a bus that lets the first connection in, answers its greeting and then stalls",
         [](PlantedBus& bus, const fs::path& scratch) {
             bus.silent = std::make_unique<SilentBus>(scratch / "stalling-bus", 1);
         },
         "Notices are printed: no session bus: ", 1},
        {"a garbage address", [](PlantedBus&, const fs::path&) { setenv("DBUS_SESSION_BUS_ADDRESS", "nonsense", 1); },
         "Notices are printed: no session bus: ", 0},
        {"a missing socket",
         [](PlantedBus&, const fs::path& scratch) {
             setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (scratch / "no-bus").string()).c_str(), 1);
         },
         "Notices are printed: no session bus: ", 0},
        {"a bus without a notification service",
         [](PlantedBus& bus, const fs::path& scratch) { bus.daemon = std::make_unique<DesktopBus>(scratch); },
         "Notices are printed: no notification service", 0},
    };
    std::string folder = (fs::temp_directory_path() / "drivlo-session-bus-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const fs::path scratch = folder;
    std::unique_ptr<VirtualDisplay> display;
    if (VirtualDisplay::available()) {
        display = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display->name().empty()) << display->failure();
    }
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = scratch / ("home-" + std::to_string(++run));
        fs::create_directories(home);
        PlantedBus bus;
        c.plant(bus, scratch);
        const fs::path output = scratch / ("output-" + std::to_string(run));
        std::map<std::string, std::string> environment{{"DRIVLO_HOME", home.string()},
                                                       {"XDG_CONFIG_HOME", (home / "config").string()}};
        if (display) {
            environment["DISPLAY"] = display->name();
            environment["SDL_VIDEODRIVER"] = "x11";
        } else {
            environment["SDL_VIDEODRIVER"] = "dummy";
        }
        {
            Started app({DRIVLO_BINARY, "app"}, environment, output);
            ASSERT_TRUE(app.running());
            // Not a measure of speed: a bound on a wait that otherwise has none.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            bool opened = false;
            while (!opened && std::chrono::steady_clock::now() < giveUp) {
                opened = readText(output).find("Onboarding: continue") != std::string::npos;
                if (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            EXPECT_TRUE(opened) << "the window did not open:\n" << readText(output);
            if (display && opened) {
                const auto found = runProgram({"timeout", "30", "env", "DISPLAY=" + display->name(), "xdotool", "search", "--sync",
                                               "--onlyvisible", "--name", "^Drivlo$"});
                EXPECT_TRUE(found && !found->empty()) << "xdotool finds no window";
            }
        }  // ended as closing the window does
        if (bus.silent) {
            EXPECT_EQ(bus.silent->connections(), c.knocks) << "only the notices knock on the bus";
        }
        const std::string log = readText(home / "Documents" / "Log.txt");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    fs::remove_all(scratch);
}
}  // namespace
