/*
 * Drives the application's window through the walks of the table and checks after clicks and keys
 * that the view taking input is really drawn. A walk starts at its tab's first screen, takes its
 * steps, is photographed if it names a picture, and then goes back one way at a time until that
 * first screen is in front again. The path taken so far is carried along for the failure messages.
 * Two further tests cover a second click on the selected tab and the clicks that land on the
 * offline banner.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/net/FakeNetworkStatus.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/window/ScreenWindow.h"
#include "shell/loaders/DropDownPopup.h"
#include "store/AppNotifications.h"
#include "tests/app/walker/WalkerTable.h"
#include "tests/app/walker/WindowApp.h"
#include "tests/app/walker/WindowWalker.h"

namespace {

// Pixels a receiver of input must change on the screen (at one pixel a
// point) to count as drawn: a button's worth.
constexpr long kDrawnPixels = 200;

// The steps {"tab 0", "Notes"} become "tab 0 > Notes"; an empty path gives an empty text.
std::string pathText(const std::vector<std::string>& path) {
    std::string text;
    for (const auto& step : path) text += (text.empty() ? "" : " > ") + step;
    return text;
}

// Prefers the type of the controller that owns the view, which says more than a plain view's type.
// Null is allowed, since failure messages pass on whatever the receiver was.
std::string describe(const std::shared_ptr<UIView>& view) {
    if (!view) return "nothing";
    if (auto controller = UIViewController::owningController(*view)) return typeid(*controller).name();
    return typeid(*view).name();
}

class WindowAppTest : public WindowApp {
protected:
    // The tab's first screen is in front, nothing over it.
    bool atTabRoot(std::size_t tab) const {
        if (tabs()->selectedIndex() != tab) return false;
        // The depth counts only for a navigation controller; a tab with another kind of controller
        // is judged by what is in front.
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(tabs()->selectedViewController());
            nav && nav->viewControllers().size() != 1)
            return false;
        // The window's first subview lies lowest, so anything above it that takes input, such as a
        // popup, means the tab is covered.
        auto front = WindowWalker::receiver();
        return front && front == app_->window()->subviews().front();
    }

    // One way back, the first that shows: the alert's cancel by Escape, a
    // cancelling button of what is in front, Back, else the tab bar.
    std::string stepBack(std::size_t tab) {
        // An alert with no cancel action is not answered by Escape; it falls through to the titled
        // buttons below.
        if (auto alert = UIAlertController::frontmostAlert()) {
            for (const auto& action : alert->actions())
                if (action->style() == UIAlertActionStyleCancel) {
                    walker_->press(SDLK_ESCAPE);
                    return "Escape";
                }
        }
        auto front = WindowWalker::receiver();
        // The order is a preference: where both "Cancel" and "Done" show, Cancel is clicked. Only
        // the front view is searched, so a button behind it is not used.
        for (const char* title : {"Cancel", "OK", "Ok", "Close", "Done", "Back"}) {
            if (auto button = walker_->shownIn(front, title)) {
                walker_->click(button);
                return title;
            }
        }
        if (auto back = walker_->shown([](const UIView& v) { return dynamic_cast<const UINavigationBackButton*>(&v); })) {
            walker_->click(back);
            return "Back";
        }
        // A click on the tab already selected returns it to its first screen, so this is the last
        // resort for a pushed screen.
        clickTab(tab);
        return "tab " + std::to_string(tab);
    }

    // Takes `steps` in turn; after each but typing, what takes input must be drawn.
    void take(const std::vector<Step>& steps, std::vector<std::string>& path) {
        for (const auto& step : steps) {
            // Recorded before the step is tried, so that a failure message ends with the step that
            // failed.
            path.push_back(step.describe());
            if (step.kind == Step::Kind::Click) {
                auto target = step.find ? step.find(*walker_) : walker_->shown(step.what);
                // A fatal failure leaves only this function: the walk still takes its picture and
                // tries the way back.
                ASSERT_NE(target, nullptr) << "nothing to click: " << pathText(path);
                walker_->click(target);
            } else if (step.kind == Step::Kind::Type) {
                walker_->type(step.what);
                continue;
            } else {
                walker_->press(step.key);
            }
            expectFrontDrawn(path);
        }
    }
    void expectFrontDrawn(const std::vector<std::string>& path) {
        auto front = WindowWalker::receiver();
        EXPECT_GE(WindowWalker::pixelsDrawnBy(front), kDrawnPixels)
            << describe(front) << " takes input but is not drawn, after " << pathText(path);
    }

    void walk(const Walk& walk, std::size_t tab) {
        std::vector<std::string> path{"tab " + std::to_string(tab)};
        take(walk.steps, path);
        if (walk.picture) {
            UIScreen::mainScreen().setScale(3);
            screen::render(walk.picture);
            // The drawn-pixel limit assumes one pixel a point. Left at 3, each point would count
            // nine times, and 23 points (207 pixels) would pass for the 200 required.
            UIScreen::mainScreen().setScale(1);
        }
        take(walk.back, path);
        // The root is tested before each try, so a walk already back takes none; the limit of 8
        // ends a walk whose ways back lead nowhere.
        for (int tries = 0; tries < 8 && !atTabRoot(tab); ++tries) {
            path.push_back("back by " + stepBack(tab));
            expectFrontDrawn(path);
        }
        EXPECT_TRUE(atTabRoot(tab)) << "no way back to the tab after " << pathText(path) << "; in front: "
                                    << describe(WindowWalker::receiver());
    }
};

class WalkerTest : public WindowAppTest, public ::testing::WithParamInterface<TabWalks> {};

TEST_P(WalkerTest, EveryControlThatOpensSomethingIsDrawnAndLeadsBack) {
    const TabWalks& tab = GetParam();
    clickTab(tab.tab);
    ASSERT_TRUE(atTabRoot(tab.tab)) << "the tab bar opens tab " << tab.tab << "; selected " << tabs()->selectedIndex()
                                    << ", in front " << describe(WindowWalker::receiver()) << " of "
                                    << app_->window()->subviews().size();
    for (const auto& one : tab.walks) {
        SCOPED_TRACE(one.name);
        walk(one, tab.tab);
        // The walk has already reported the failure by now.
        if (!atTabRoot(tab.tab)) return;  // the rest would start elsewhere
    }
}

// The tab's name becomes part of the test's name, so it must be unique and without blanks, as in
// "AllTrips".
INSTANTIATE_TEST_SUITE_P(Tabs, WalkerTest, ::testing::ValuesIn(walkerTable()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowAppTest, TheSelectedTabClickedAgainGoesBackToItsFirstScreen) {
    clickTab(4);
    walker_->click(walker_->shown("Mileage Settings"));
    // Held across the tab changes, so the same stack is measured throughout: 2 screens, still 2
    // after a visit to tab 1, 3 with Vehicles, then 1.
    auto settings = std::dynamic_pointer_cast<UINavigationController>(tabs()->selectedViewController());
    ASSERT_EQ(settings->viewControllers().size(), 2u);
    clickTab(1);
    clickTab(4);
    EXPECT_EQ(settings->viewControllers().size(), 2u) << "coming from another tab keeps the screen it was left on";

    walker_->click(walker_->shown("Vehicles"));
    ASSERT_EQ(settings->viewControllers().size(), 3u);
    clickTab(4);
    EXPECT_TRUE(atTabRoot(4)) << "in front: " << describe(WindowWalker::receiver());
    EXPECT_EQ(settings->viewControllers().size(), 1u);
}

TEST_F(WindowAppTest, TheOfflineBannerTakesClicksOnlyWhereItsBarIsDrawn) {
    std::shared_ptr<DropDownPopup> banner;
    for (const auto& view : app_->window()->subviews())
        if (auto found = std::dynamic_pointer_cast<DropDownPopup>(view)) banner = found;
    ASSERT_NE(banner, nullptr);
    ASSERT_FALSE(CGRectIntersectsRect(banner->bar()->frame(), banner->bounds())) << "online: the bar is up";
    // Something that takes clicks at the top of the screen, under the banner's strip.
    int clicks = 0;
    // Placed directly beneath the banner, this button counts a click only if the banner lets it
    // through.
    auto below = std::make_shared<UIButton>(CGRectMake(0, 0, banner->bounds().size.width, 60));
    below->addTarget(UIControlEventTouchUpInside, [&clicks](const auto&) { ++clicks; });
    app_->window()->insertSubview_belowSubview(below, banner);
    const CGPoint inStrip = CGPointMake(CGRectGetMidX(banner->frame()), CGRectGetMidY(banner->frame()));

    walker_->click(inStrip);
    EXPECT_EQ(clicks, 1) << "the clear strip leaves the click to what lies below";

    auto network = std::dynamic_pointer_cast<FakeNetworkStatus>(Reachability::statusSource());
    ASSERT_NE(network, nullptr);
    network->setStatus(NotReachable);
    // Lets the window act on the new status before the bar's position is checked.
    walker_->handle();
    ASSERT_TRUE(CGRectContainsPoint(banner->bar()->frame(), inStrip)) << "offline: the bar is down";
    walker_->click(inStrip);
    // The count stays at the 1 from the first click, so the second did not reach the button.
    EXPECT_EQ(clicks, 1) << "the red bar takes what lands on it";
    // Its handler refers to the local counter, which ends with the test body.
    below->removeFromSuperview();
}

}  // namespace
