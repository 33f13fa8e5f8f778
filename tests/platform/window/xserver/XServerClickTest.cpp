#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/graphics/UIImage.h"
#include "platform/mail/MFMailComposeViewController.h"
#include "platform/mail/MailComposeDriver.h"
#include "platform/ui/UIScreen.h"
#include "platform/window/ScreenWindow.h"
#include "store/screens/EmailBackupViewCtrl.h"
#include "tests/platform/window/xserver/VirtualDisplay.h"
#include "tests/support/ScreenKit.h"

namespace {

// The window on a real X server (Xvfb), clicked through the server with
// xdotool and photographed with ImageMagick's import, as a person's pointer
// and eyes would meet it.
class XServerClickTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!VirtualDisplay::available()) GTEST_SKIP() << "no Xvfb on the PATH (./dev installs it)";
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display_->name().empty()) << display_->failure();
        const char* display = std::getenv("DISPLAY");
        savedDisplay_ = display ? std::optional<std::string>(display) : std::nullopt;
        setenv("DISPLAY", display_->name().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        std::string failure;
        window_ = ScreenWindow::open(failure);
        ASSERT_NE(window_, nullptr) << failure;
    }
    void TearDown() override {
        window_.reset();
        display_.reset();
        if (savedDisplay_) setenv("DISPLAY", savedDisplay_->c_str(), 1);
        else unsetenv("DISPLAY");
        ScreenTest::TearDown();
    }
    // Draws the screen and lets the server take it in.
    void show() {
        window_->draw();
        window_->handleEvents();
    }
    // The window as the X server shows it, saved beside the screen tests' pictures.
    std::shared_ptr<UIImage> screenshot(const std::string& name) {
        auto path = screen::picturePath(name);
        EXPECT_TRUE(runProgram({"import", "-window", windowId_, path.string()})) << "import failed";
        return UIImage::imageWithContentsOfFile(path.string());
    }

    std::unique_ptr<VirtualDisplay> display_;
    std::optional<std::string> savedDisplay_;
    std::unique_ptr<ScreenWindow> window_;
    std::string windowId_;
};

TEST_F(XServerClickTest, AClickThroughTheServerRunsTheButtonAndChangesTheWindow) {
    MFMailComposeViewController::setCanSendMail(true);
    auto screen = std::make_shared<EmailBackupViewCtrl>();
    push(screen);
    auto backup = screen::button(screen->view(), "Backup Now");
    ASSERT_NE(backup, nullptr);
    show();

    auto id = runProgram({"xdotool", "search", "--sync", "--name", "^Drivlo$"});
    ASSERT_TRUE(id) << "xdotool found no window";
    windowId_ = id->substr(0, id->find('\n'));
    auto before = screenshot("before");
    ASSERT_NE(before, nullptr);

    // The server's window is in pixels; the screen is in points (one pixel each here).
    const CGRect frame = backup->convertRect(backup->bounds(), nullptr);
    const double scale = before->pixelWidth() / UIScreen::mainScreen().bounds().size.width;
    const int x = static_cast<int>(CGRectGetMidX(frame) * scale);
    const int y = static_cast<int>(CGRectGetMidY(frame) * scale);
    ASSERT_TRUE(runProgram({"xdotool", "mousemove", "--window", windowId_, std::to_string(x), std::to_string(y),
                            "click", "1"}));
    // The click comes back through the server: handle events until it has.
    std::shared_ptr<MFMailComposeViewController> composer;
    for (int i = 0; i < 100 && !composer; ++i) {
        window_->handleEvents();
        screen::settle(0.1);
        if (!(composer = MailComposeDriver::presentedComposer()))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the X server is a real process
    }
    ASSERT_NE(composer, nullptr) << "the click did not reach the button";
    show();

    auto after = screenshot("after");
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->pixelWidth(), before->pixelWidth());
    ASSERT_EQ(after->pixelHeight(), before->pixelHeight());
    // The composer's subject is the bar's title now.
    const CGRect bar = nav()->navigationBar()->convertRect(nav()->navigationBar()->bounds(), nullptr);
    const int barBottom = static_cast<int>(CGRectGetMaxY(bar) * scale);
    EXPECT_GT(screen::differingPixels(*before, *after, static_cast<int>(bar.origin.y * scale), barBottom), 100);
    MailComposeDriver::finish(composer, MFMailComposeResultCancelled);
}

}  // namespace
