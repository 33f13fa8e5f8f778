#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "account/screens/TermsOfUsePage.h"
#include "app/launch/DesktopSession.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/window/ScreenWindow.h"
#include "tests/app/desktop/DesktopServices.h"
#include "tests/app/walker/AppWindowTest.h"

namespace fs = std::filesystem;

namespace {

// The environment of a desktop of the test's own: a display is named, no
// desktop environment is, and the only program that opens web pages is
// BROWSER. Put back as it was when the object goes.
class DesktopEnvironment {
public:
    DesktopEnvironment(const fs::path& scratch, const fs::path& browser) {
        changes_.set("DISPLAY", unansweredDisplay());
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            fs::create_directories(scratch / name);
            changes_.set(name, (scratch / name).string());
        }
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID"})
            changes_.set(name, std::nullopt);
        changes_.set("BROWSER", browser.string());
    }

private:
    EnvironmentChanges changes_;
};

// A new person at the window, on a desktop whose browser is a recorder (or
// one that cannot open anything): the login screen's Terms of Use.
class LinksOnDesktopTest : public AppWindowTest {
protected:
    void TearDown() override {
        UIApplication::sharedApplication().setDesktopURLOpener(nullptr);
        AppWindowTest::TearDown();
    }

    // A browser that writes each address it is given to "opened" and answers `status`.
    fs::path browser(int status) {
        const fs::path script = home() / "browser";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (home() / "opened").string()
                              << "'\n[ " << status << " = 0 ] || printf 'browser: no window\\n\\033[31mbrowser: gave up\\n' >&2"
                              << "\nexit " << status << "\n";
        ::chmod(script.c_str(), 0700);
        return script;
    }
    std::string opened() const {
        std::stringstream text;
        text << std::ifstream(home() / "opened").rdbuf();
        return text.str();
    }
    void openLoginScreen() {
        launch();
        ASSERT_NO_FATAL_FAILURE(openWindow());
        click("Small Business");
        for (int page = 0; page < 8 && walker_->shown("Continue"); ++page) click("Continue");
        click("Sign In");
        click("Sign Up");  // the sign-up form carries the terms
    }
    bool termsPageShown() {
        return walker_->shown(TermsOfUsePage::text().substr(0, TermsOfUsePage::text().find('\n'))) != nullptr &&
               walker_->shown("Done") != nullptr;
    }

    void termsOnDesktop(int browserStatus, bool ownPage) {
        DesktopEnvironment desktop(home() / "desktop", browser(browserStatus));
        DesktopSession::openLinksWithDesktop();
        openLoginScreen();
        SystemLog::startCapture();
        click("Terms of Use");
        // The page logs "Open URL" once xdg-open has answered.
        const bool answered = awaitOutside([] {
            const auto lines = SystemLog::captured();
            return std::find(lines.begin(), lines.end(), "Open URL") != lines.end();
        });
        const auto logged = SystemLog::captured();
        SystemLog::stopCapture();
        ASSERT_TRUE(answered);
        // What xdg-open and the browser said, each line after whose it is, escaped.
        std::size_t programLines = 0;
        for (const auto& entry : logged) {
            if (entry.find("browser: ") == std::string::npos) continue;
            std::stringstream lines(entry);
            for (std::string line; std::getline(lines, line); ++programLines)
                EXPECT_EQ(line.rfind("xdg-open https://www.drivlo.app/termsofuse.php: ", 0), 0u) << entry;
            EXPECT_EQ(entry.find('\x1b'), std::string::npos) << entry;
        }
        EXPECT_EQ(programLines > 0, browserStatus != 0);
        // xdg-open may try a browser that fails more than once: the address each time.
        std::stringstream lines(opened());
        for (std::string line; std::getline(lines, line);) EXPECT_EQ(line, "https://www.drivlo.app/termsofuse.php");
        EXPECT_FALSE(opened().empty());
        walker_->handle();
        EXPECT_EQ(termsPageShown(), ownPage);
    }
};

// The Terms of Use button hands the maker's address to the person's browser
// through xdg-open; when the browser cannot open it (offline, none there),
// the application's own page of the terms shows instead.
TEST_F(LinksOnDesktopTest, TheTermsOfUseOpenInTheBrowser) { termsOnDesktop(0, false); }
TEST_F(LinksOnDesktopTest, WhenNoBrowserAnswersTheTermsShowOnTheirOwnPage) { termsOnDesktop(1, true); }

// Without a desktop session links are only recorded, and the terms show on their own page.
TEST_F(LinksOnDesktopTest, WithoutADesktopTheTermsShowOnTheirOwnPage) {
    DesktopEnvironment desktop(home() / "desktop", browser(0));
    unsetenv("DISPLAY");
    DesktopSession::openLinksWithDesktop();
    EXPECT_FALSE(UIApplication::sharedApplication().hasDesktopURLOpener());
    openLoginScreen();
    click("Terms of Use");
    walker_->handle();
    EXPECT_TRUE(termsPageShown());
    EXPECT_EQ(opened(), "");
}

}  // namespace
