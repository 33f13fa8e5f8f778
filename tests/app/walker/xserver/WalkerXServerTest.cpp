/*
 * Checks the trip list's delete question from the outside, through a real X server: clicks arrive
 * by xdotool and pictures are taken by import, both run as separate programs. The fixture starts
 * the display, makes it current and opens the window on it; the test then looks up the window's
 * id, which the click and picture helpers need. Three pictures carry the proof: the list before,
 * the question over it, and the list after Cancel. The walker only finds the trash button here and
 * does no clicking of its own, though its search may turn the wheel.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/graphics/UIImage.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UIScreen.h"
#include "platform/window/ScreenWindow.h"
#include "tests/app/launch/LaunchFixture.h"
#include "tests/app/walker/WindowWalker.h"
#include "tests/platform/window/xserver/VirtualDisplay.h"
#include "trips/history/SwipeTableViewCell.h"

namespace {

// The history tab in a window on a real X server (Xvfb), clicked through the
// server with xdotool: the trash icon of a card asks before it removes the
// trip, the question is on the screen the server shows, and its Cancel answers.
class WalkerXServerTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        // Skipping leaves SetUp at once and the test body does not run, but TearDown still does;
        // resetting the empty pointers there does nothing.
        if (!VirtualDisplay::available()) GTEST_SKIP() << "no Xvfb on the PATH (./dev installs it)";
        // At one pixel a point, positions measured in the view tree can be handed to xdotool as
        // they are.
        UIScreen::mainScreen().setScale(1);
        launchWithMarchTrips();
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display_->name().empty()) << display_->failure();
        display_->makeCurrent();
        std::string failure;
        window_ = ScreenWindow::open(failure);
        ASSERT_NE(window_, nullptr) << failure;
        walker_ = std::make_unique<WindowWalker>(*window_);
    }
    void TearDown() override {
        // Taken down in reverse order of creation: the walker holds a reference to the window, and
        // the window lies on the display.
        walker_.reset();
        window_.reset();
        display_.reset();
        UIScreen::mainScreen().reset();
        LaunchTest::TearDown();
    }
    void show() {
        window_->draw();
        window_->handleEvents();
    }
    std::shared_ptr<UIImage> screenshot(const std::string& name) {
        auto path = screen::picturePath(name);
        // A failed import is recorded without stopping here; the callers check the returned image
        // for nullptr.
        EXPECT_TRUE(runProgram({"import", "-window", windowId_, path.string()})) << "import failed";
        return UIImage::imageWithContentsOfFile(path.string());
    }
    static CGPoint middleOf(const std::shared_ptr<UIView>& view) {
        const CGRect frame = view->convertRect(view->bounds(), nullptr);
        return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
    }
    // Clicks `at` through the X server (one pixel a point here), then lets the
    // window take events until `done` holds (the server is a process of its own).
    void clickThroughServer(CGPoint at, const std::function<bool()>& done) {
        ASSERT_TRUE(runProgram({"xdotool", "mousemove", "--window", windowId_, std::to_string(static_cast<int>(at.x)),
                                std::to_string(static_cast<int>(at.y)), "click", "1"}));
        // Ends as soon as `done` holds, and after 100 turns at the latest, which is about 5
        // seconds of sleeping. Running out of turns is not reported here, so the callers check the
        // outcome themselves.
        for (int i = 0; i < 100 && !done(); ++i) {
            window_->handleEvents();
            screen::settle(0.1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Lets what the click started come to rest and draws it, so that a screenshot taken next
        // shows the final state.
        screen::settle();
        show();
    }

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<ScreenWindow> window_;
    std::unique_ptr<WindowWalker> walker_;
    // Empty until the test has found the window; screenshot() and clickThroughServer() must not be
    // called before that.
    std::string windowId_;
};

TEST_F(WalkerXServerTest, TheTrashIconsQuestionIsOnTheServersScreenAndItsCancelAnswers) {
    show();
    auto id = runProgram({"xdotool", "search", "--sync", "--name", "^Drivlo$"});
    ASSERT_TRUE(id) << "xdotool found no window";
    // xdotool prints one id a line, and the first is taken. Without a line break the whole output
    // is used.
    windowId_ = id->substr(0, id->find('\n'));

    // The tab bar's second item: the trip list.
    const CGRect bar = tabs()->tabBar()->convertRect(tabs()->tabBar()->bounds(), nullptr);
    const auto count = static_cast<CGFloat>(tabs()->viewControllers().size());
    // The middle of the second item lies one and a half item widths from the left: with 4 items
    // across 400 points that is x 150.
    clickThroughServer(CGPointMake(bar.size.width * 1.5 / count, CGRectGetMidY(bar)),
                       [this] { return tabs()->selectedIndex() == 1; });
    ASSERT_EQ(tabs()->selectedIndex(), 1u);
    auto before = screenshot("list");
    ASSERT_NE(before, nullptr);

    auto trash = walker_->shown([](const UIView& view) {
        // Climbs to the nearest enclosing cell and accepts the view only if it is that cell's own
        // delete button; the first cell met settles the answer.
        for (auto above = view.superview(); above; above = above->superview())
            if (auto cell = std::dynamic_pointer_cast<SwipeTableViewCell>(above)) return cell->deleteBtn_.get() == &view;
        return false;
    });
    ASSERT_NE(trash, nullptr);
    clickThroughServer(middleOf(trash), [] { return UIAlertController::frontmostAlert() != nullptr; });
    auto alert = UIAlertController::frontmostAlert();
    ASSERT_NE(alert, nullptr) << "the click did not reach the trash icon";
    auto asked = screenshot("question");
    ASSERT_NE(asked, nullptr);
    // More than half of all pixels must differ: on a 400 by 800 screen, over 160000 of 320000. The
    // dimming behind the question counts towards this.
    EXPECT_GT(screen::differingPixels(*before, *asked), before->pixelWidth() * before->pixelHeight() / 2)
        << "the question and its dimmed screen are on the server's screen";

    auto cancel = std::dynamic_pointer_cast<AlertSheetView>(alert->view())->buttonTitled("Cancel");
    ASSERT_NE(cancel, nullptr);
    clickThroughServer(middleOf(cancel), [] { return UIAlertController::frontmostAlert() == nullptr; });
    EXPECT_EQ(UIAlertController::frontmostAlert(), nullptr) << "Cancel answered";
    auto after = screenshot("answered");
    ASSERT_NE(after, nullptr);
    // Not one pixel may differ, so the list must also be back at rest, with no trace of the
    // dimming.
    EXPECT_EQ(screen::differingPixels(*before, *after), 0) << "the list is as it was: the trip is kept";
}

}  // namespace
