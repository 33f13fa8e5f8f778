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
#include "tests/platform/window/xserver/XServerWindowTest.h"
#include "tests/support/ScreenKit.h"

namespace {

// The window on a real X server, clicked through it.
class XServerClickTest : public XServerWindowTest {};

TEST_F(XServerClickTest, AClickThroughTheServerRunsTheButtonAndChangesTheWindow) {
    MFMailComposeViewController::setCanSendMail(true);
    auto screen = std::make_shared<EmailBackupViewCtrl>();
    push(screen);
    auto backup = screen::button(screen->view(), "Backup Now");
    ASSERT_NE(backup, nullptr);
    show();

    ASSERT_TRUE(findWindow());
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
