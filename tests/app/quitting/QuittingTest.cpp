#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window/xserver/VirtualDisplay.h"

// Last: Xlib defines macros (Status, Bool, None) that other headers may use as names.
#include <X11/Xlib.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Far beyond a run's own seconds: only a run that hangs reaches it.
constexpr auto kLongestRun = std::chrono::seconds(120);

struct Outcome {
    bool exited = false;  // by exit, not by a signal
    int status = -1;      // the exit status, or the signal
    std::string output;   // standard output and error
};

// `drivlo app`, run as a person runs it, each time in a fresh container.
class QuittingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder = (fs::temp_directory_path() / "drivlo-quitting-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        scratch_ = folder;
    }
    void TearDown() override {
        if (running_ > 0) {  // a case that failed half-way leaves no run behind
            ::kill(running_, SIGKILL);
            ::waitpid(running_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }

    // Starts the application with the environment's DISPLAY set to `display`
    // (none when empty); its pid, its output going to a file of the run's own.
    pid_t start(const std::string& display) {
        const fs::path home = scratch_ / ("home" + std::to_string(++runs_));
        fs::create_directories(home);
        output_ = home.string() + ".out";
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" && name != "DRIVLO_HOME")
                environment.push_back(text);
        }
        environment.push_back("DRIVLO_HOME=" + home.string());
        if (!display.empty()) environment.push_back("DISPLAY=" + display);
        std::vector<char*> envp;
        for (auto& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string binary = DRIVLO_BINARY, command = "app";
        char* argv[] = {binary.data(), command.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        running_ = pid;
        return pid;
    }

    // Waits for the run to end (killing one that hangs) and reads what it said.
    Outcome finish(pid_t pid) {
        Outcome outcome;
        const int status = awaitEnd(pid, kLongestRun);
        running_ = -1;
        outcome.exited = WIFEXITED(status);
        outcome.status = outcome.exited ? WEXITSTATUS(status) : WTERMSIG(status);
        std::stringstream text;
        text << std::ifstream(output_).rdbuf();
        outcome.output = text.str();
        return outcome;
    }

    // Whether the run ended with `status`, by itself and with no sanitizer report.
    static ::testing::AssertionResult endedWith(const Outcome& outcome, int status) {
        if (!outcome.exited)
            return ::testing::AssertionFailure() << "ended by signal " << outcome.status << ":\n" << outcome.output;
        if (outcome.status != status)
            return ::testing::AssertionFailure() << "exit status " << outcome.status << ":\n" << outcome.output;
        for (const char* report : {"Sanitizer", "runtime error:"})
            if (outcome.output.find(report) != std::string::npos)
                return ::testing::AssertionFailure() << "a sanitizer report:\n" << outcome.output;
        return ::testing::AssertionSuccess();
    }

    fs::path scratch_;
    std::string output_;
    int runs_ = 0;
    pid_t running_ = -1;
};

// The X server as a window manager sees it: the application's window, and the
// request a window manager sends when the person clicks its close button.
class XServer {
public:
    explicit XServer(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        // A window may go between listing and reading it (SDL opens and closes
        // some while it starts); Xlib's own handler would end this process.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XServer() {
        if (display_) XCloseDisplay(display_);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool connected() const { return display_ != nullptr; }

    // The top-level windows of that title.
    std::vector<Window> windows(const std::string& title) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> found;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(display_, children[i], &name) && name) {
                if (title == name) found.push_back(children[i]);
                XFree(name);
            }
        }
        if (children) XFree(children);
        return found;
    }

    // WM_DELETE_WINDOW, as a window manager sends it for its close button.
    void requestClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

private:
    Display* display_;
};

// The README: "Without a display it says so and exits with status 1." Before,
// the place names' reader posted into the run loop after the process had
// begun to tear down, and the run died of it (SIGSEGV) every time.
TEST_F(QuittingTest, WithoutADisplayItSaysSoAndExitsWithStatusOne) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        const Outcome outcome = finish(start(""));
        EXPECT_TRUE(endedWith(outcome, 1));
        EXPECT_NE(outcome.output.find("No display to show the window on"), std::string::npos) << outcome.output;
    }
}

// The window closed by its close button, or the process sent SIGTERM (which
// SDL turns into the same quit), within 100 ms of the window's showing: the
// run ends as a closed window's does, with status 0. Before, two runs in three
// died while the workers of the start-up (place names) still ran.
TEST_F(QuittingTest, QuittingAsSoonAsTheWindowShowsEndsWithStatusZero) {
    if (!VirtualDisplay::available()) GTEST_SKIP() << "no Xvfb on the PATH (./dev installs it)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.failure();
    XServer server(display.name());
    ASSERT_TRUE(server.connected());
    // SDL may open the window anew for its renderer, so a close button
    // clicked that early may belong to a window about to go: the person
    // clicks the one that shows until the run ends. SIGTERM is sent once.
    struct Case {
        const char* how;
        bool again;
        std::function<void(XServer&, pid_t, const std::vector<Window>&)> quit;
    };
    const Case cases[] = {
        {"its close button", true,
         [](XServer& x, pid_t, const std::vector<Window>& shown) {
             for (Window window : shown) x.requestClose(window);
         }},
        {"SIGTERM", false, [](XServer&, pid_t pid, const std::vector<Window>&) { ::kill(pid, SIGTERM); }},
    };
    for (const auto& c : cases)
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(std::string(c.how) + ", run " + std::to_string(run + 1));
            const pid_t pid = start(display.name());
            ASSERT_GT(pid, 0);
            const auto running = [pid] {
                siginfo_t ended{};  // left to be reaped by finish()
                return ::waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0;
            };
            bool showed = false;
            for (const auto giveUp = std::chrono::steady_clock::now() + kLongestRun;
                 running() && std::chrono::steady_clock::now() < giveUp;
                 std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
                const auto shown = server.windows("Drivlo");
                if (shown.empty() || (showed && !c.again)) continue;
                c.quit(server, pid, shown);
                showed = true;
            }
            const Outcome outcome = finish(pid);
            ASSERT_TRUE(showed) << "the window never showed:\n" << outcome.output;
            EXPECT_TRUE(endedWith(outcome, 0));
        }
}

}  // namespace
