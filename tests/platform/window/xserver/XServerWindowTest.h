#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/graphics/UIImage.h"
#include "platform/window/ScreenWindow.h"
#include "tests/platform/window/xserver/VirtualDisplay.h"
#include "tests/support/ScreenKit.h"

// The window on a real X server (Xvfb), worked through the server with
// xdotool and photographed with ImageMagick's import, as a person's pointer,
// keyboard and eyes would meet it.
class XServerWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (!VirtualDisplay::available()) GTEST_SKIP() << "no Xvfb on the PATH (./dev installs it)";
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display_->name().empty()) << display_->failure();
        display_->makeCurrent();
        std::string failure;
        window_ = ScreenWindow::open(failure);
        ASSERT_NE(window_, nullptr) << failure;
    }
    void TearDown() override {
        window_.reset();
        display_.reset();
        ScreenTest::TearDown();
    }
    // Draws the screen and lets the server take it in.
    void show() {
        window_->draw();
        window_->handleEvents();
    }
    // The server's id of the window (windowId_), once it is mapped.
    bool findWindow() {
        auto id = runProgram({"xdotool", "search", "--sync", "--name", "^Drivlo$"});
        if (!id) return false;
        windowId_ = id->substr(0, id->find('\n'));
        return !windowId_.empty();
    }
    // Handles the window's events until `done` holds, or about five seconds
    // have passed: what xdotool sent comes back through a real process.
    bool handleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100; ++i) {
            window_->handleEvents();
            screen::settle(0.1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The window as the X server shows it, saved beside the screen tests' pictures.
    std::shared_ptr<UIImage> screenshot(const std::string& name) {
        auto path = screen::picturePath(name);
        EXPECT_TRUE(runProgram({"import", "-window", windowId_, path.string()})) << "import failed";
        return UIImage::imageWithContentsOfFile(path.string());
    }

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<ScreenWindow> window_;
    std::string windowId_;
};
