/*
 * Drives taps, pans and tab selections through UITouchDriver and checks which view, control or
 * gesture recogniser responds. A tap is aimed at a window point, goes to the topmost view there,
 * and from that view either runs a control's actions or reaches recognisers on the view and its
 * ancestors. The fixture's buttons write to a shared log, so a test can tell a tap that ran an
 * action from one that merely hit something. Tab taps take another path, through the item's
 * enabled state and the tab bar controller's delegate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {
// The popup shape: a backdrop over the window with a panel holding two buttons.
class UITouchDriverTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
        backdrop = std::make_shared<UIView>(window->bounds());
        // Child frames are relative to this origin: ok spans x 205 to 335 and y 472 to 512 in the
        // window, and cancel spans x 55 to 185 in the same rows.
        panel = std::make_shared<UIView>(CGRectMake(45, 322, 300, 200));
        ok = std::make_shared<UIControl>(CGRectMake(160, 150, 130, 40));
        cancel = std::make_shared<UIControl>(CGRectMake(10, 150, 130, 40));
        // Tells the two buttons apart in their shared action; cancel keeps its default tag and is
        // logged by the other branch.
        ok->setTag(1);
        window->addSubview(backdrop);
        backdrop->addSubview(panel);
        panel->addSubview(ok);
        panel->addSubview(cancel);
        for (const auto& button : {ok, cancel})
            button->addTarget(UIControlEventTouchUpInside, [this](const std::shared_ptr<UIControl>& sender) {
                log.push_back(sender->tag() == 1 ? "Yes" : "Cancel");
            });
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> backdrop;
    std::shared_ptr<UIView> panel;
    std::shared_ptr<UIControl> ok;
    std::shared_ptr<UIControl> cancel;
    std::vector<std::string> log;
};

// Accepts a touch only outside the panel, as the popups' backdrops do.
struct OutsidePanel : UIGestureRecognizerDelegate {
    // What to keep touches out of. When null, no view counts as inside it and touches are accepted
    // everywhere.
    std::shared_ptr<UIView> panel;
    std::vector<std::shared_ptr<UIView>> asked;
    bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&,
                            const std::shared_ptr<UITouch>& touch) override {
        // Recorded before the answer, so a test can see which view was asked about even when the
        // touch is refused.
        asked.push_back(touch->view());
        return !touch->view()->isDescendantOfView(panel);
    }
};
}  // namespace

TEST_F(UITouchDriverTest, TapRunsTheActionsOfTheControlUnderThePoint) {
    // The point (245, 492) is given in window coordinates as panel origin plus a place inside ok.
    // The driver returns the view that was hit.
    EXPECT_EQ(UITouchDriver::tap(window, {45 + 200, 322 + 170}), ok);
    EXPECT_EQ(UITouchDriver::tapView(cancel), cancel);
    EXPECT_EQ(log, (std::vector<std::string>{"Yes", "Cancel"}));

    // The OK button moved under a view on top no longer gets the tap.
    auto cover = std::make_shared<UIView>(panel->bounds());
    // Added last, so it lies above both buttons and fills the panel. Being a plain view it has no
    // action to run, and the log stays at two lines.
    panel->addSubview(cover);
    EXPECT_EQ(UITouchDriver::tapView(ok), cover);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(UITouchDriverTest, BackdropRecogniserClosesOnlyForTouchesOutsideThePanel) {
    int closes = 0;
    auto recognizer = std::make_shared<UITapGestureRecognizer>([&](const auto&) { ++closes; });
    auto delegate = std::make_shared<OutsidePanel>();
    delegate->panel = panel;
    recognizer->setDelegate(delegate);
    backdrop->addGestureRecognizer(recognizer);
    EXPECT_EQ(recognizer->view(), backdrop);

    // Left of and above the panel, which starts at (45, 322), so the backdrop itself is hit.
    UITouchDriver::tap(window, {20, 20});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(delegate->asked.back(), backdrop);

    // In the panel this is (55, 18), well above the buttons at y 150. The panel has no recogniser
    // of its own, so the backdrop's is asked and its delegate refuses.
    UITouchDriver::tap(window, {100, 340});  // on the panel itself
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(delegate->asked.back(), panel);

    // An enabled button keeps the tap from the backdrop's recogniser.
    UITouchDriver::tapView(ok);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Yes"}));

    // A disabled one does not take touches: the tap goes to the recognisers above it.
    delegate->panel = nullptr;
    // The touch still names the disabled button as its view, as the last entry in asked shows, but
    // its action does not run and the log stays at one line.
    ok->setEnabled(false);
    UITouchDriver::tapView(ok);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(delegate->asked.back(), ok);
    EXPECT_EQ(log.size(), 1u);

    // A recogniser that is switched off ignores a tap that closed the popup at the start of this
    // test.
    recognizer->setEnabled(false);
    UITouchDriver::tap(window, {20, 20});
    EXPECT_EQ(closes, 2);
}

TEST_F(UITouchDriverTest, SingleTapWaitingForADoubleTapFiresOnlyForOneTap) {
    std::vector<std::string> fired;
    auto single = std::make_shared<UITapGestureRecognizer>([&](const auto&) { fired.push_back("single"); });
    auto twice = std::make_shared<UITapGestureRecognizer>([&](const auto&) { fired.push_back("double"); });
    twice->setNumberOfTapsRequired(2);
    // Makes the single tap wait until the double tap can no longer happen; otherwise two taps
    // would fire both.
    single->requireGestureRecognizerToFail(twice);
    panel->addGestureRecognizer(single);
    panel->addGestureRecognizer(twice);

    // The last argument is the number of taps. With one, the double tap fails and the single
    // fires; with two, the double tap succeeds and the single is held back.
    UITouchDriver::tap(window, {60, 340}, 1);
    UITouchDriver::tap(window, {60, 340}, 2);
    EXPECT_EQ(fired, (std::vector<std::string>{"single", "double"}));

    // Where it has no double tap to wait for, a single-tap recogniser fires on two taps.
    fired.clear();
    panel->removeGestureRecognizer(twice);
    UITouchDriver::tap(window, {60, 340}, 2);
    EXPECT_EQ(fired, (std::vector<std::string>{"single"}));
}

TEST_F(UITouchDriverTest, TouchLocationIsReportedInAnyView) {
    CGPoint seen{};
    auto recognizer = std::make_shared<UITapGestureRecognizer>(
        [&](const std::shared_ptr<UIGestureRecognizer>& r) { seen = r->locationInView(r->view()); });
    panel->addGestureRecognizer(recognizer);
    // Scaling is about the panel's centre, (195, 422). Doubled to 600 by 400, the panel starts at
    // (-105, 222), and (100, 50) within it lands at (-105 + 200, 222 + 100). The location must
    // undo that scale to come back as (100, 50).
    panel->setTransform(CGAffineTransformMakeScale(2, 2));  // panel (100, 50) now lies at (95, 322)
    EXPECT_EQ(UITouchDriver::tap(window, {95, 322}), panel);
    EXPECT_EQ(seen, CGPointMake(100, 50));
}

TEST_F(UITouchDriverTest, PanRunsBeganChangedEndedWithTheTranslation) {
    std::vector<UIGestureRecognizerState> states;
    CGPoint translation{};
    auto pan = std::make_shared<UIPanGestureRecognizer>([&](const std::shared_ptr<UIGestureRecognizer>& r) {
        states.push_back(r->state());
        // Overwritten at each state, so what remains is the translation at the end of the pan.
        translation = std::static_pointer_cast<UIPanGestureRecognizer>(r)->translationInView(nullptr);
    });
    backdrop->addGestureRecognizer(pan);
    // Starts over the panel, yet the recogniser on the backdrop gets it, because the backdrop is
    // the panel's ancestor.
    EXPECT_TRUE(UITouchDriver::pan(window, {60, 340}, {0, 120}));
    EXPECT_EQ(states,
              (std::vector<UIGestureRecognizerState>{UIGestureRecognizerStateBegan, UIGestureRecognizerStateChanged,
                                                     UIGestureRecognizerStateEnded}));
    EXPECT_EQ(translation, CGPointMake(0, 120));
    // Back to its resting state after the end, ready for another gesture. The action was not
    // called for this step, as states has three entries.
    EXPECT_EQ(pan->state(), UIGestureRecognizerStatePossible);
    // A pan recogniser does not answer a swipe, and no swipe recogniser is attached.
    EXPECT_FALSE(UITouchDriver::swipe(window, {60, 340}, UISwipeGestureRecognizerDirectionLeft));
}

namespace {
struct RefusingTabs : UITabBarControllerDelegate {
    std::vector<std::string> log;
    bool shouldSelectViewController(const std::shared_ptr<UITabBarController>&,
                                    const std::shared_ptr<UIViewController>& vc) override {
        // The question is logged before the answer, so a refused tab leaves a "should" line with
        // no "did" line after it.
        log.push_back("should " + vc->title());
        return vc->title() != "Reports";
    }
    void didSelectViewController(const std::shared_ptr<UITabBarController>&,
                                 const std::shared_ptr<UIViewController>& vc) override {
        log.push_back("did " + vc->title());
    }
};
}  // namespace

TEST_F(UITouchDriverTest, TappingATabSkipsDisabledItemsAndAsksTheDelegate) {
    auto tabs = std::make_shared<UITabBarController>();
    std::vector<std::shared_ptr<UIViewController>> controllers;
    for (const char* title : {"Trip", "All Trips", "", "Reports"}) {
        auto vc = std::make_shared<UIViewController>();
        vc->setTitle(title);
        controllers.push_back(vc);
    }
    controllers[2]->tabBarItem()->setEnabled(false);
    tabs->setViewControllers(controllers);
    EXPECT_EQ(tabs->tabBar()->items().size(), 4u);
    EXPECT_EQ(tabs->tabBar()->items()[1]->title(), "All Trips");

    // A disabled item and an index past the four tabs both give false and leave the first tab
    // selected.
    EXPECT_FALSE(UITouchDriver::tapTab(tabs, 2));
    EXPECT_FALSE(UITouchDriver::tapTab(tabs, 9));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_TRUE(UITouchDriver::tapTab(tabs, 1));
    EXPECT_EQ(tabs->selectedViewController(), controllers[1]);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), controllers[1]->tabBarItem());

    auto delegate = std::make_shared<RefusingTabs>();
    // Set after the earlier taps, so the delegate's log starts with the tap on Reports.
    tabs->setDelegate(delegate);
    // Refused by the delegate, so the selection stays on tab 1 until the next tap moves it to 0.
    EXPECT_FALSE(UITouchDriver::tapTab(tabs, 3));
    EXPECT_TRUE(UITouchDriver::tapTab(tabs, 0));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"should Reports", "should Trip", "did Trip"}));
}
