/*
 * Checks when view controllers load their views, in what order they appear and disappear, and who
 * ends up on screen, for window roots, presentations, navigation stacks, tabs and alerts. Screens
 * and completions write into one shared log, so a single comparison covers the order of both. In a
 * presentation or push the "will" calls come at once and the "did" calls from the run loop, 0.3
 * later when animated and on the next turn when not. Tests therefore compare the log before and
 * after advancing the clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Log = std::vector<std::string>;

// A screen that writes every appearance call into a shared log.
struct Screen : UIViewController {
    // Keeps a bare pointer to the log, which must outlive the screen.
    Screen(std::string name, Log* log) : name(std::move(name)), log(log) {}
    // Written on the first use of the view, so its place in the log shows what caused the load.
    void viewDidLoad() override { log->push_back(name + " viewDidLoad"); }
    void viewWillAppear(bool) override { log->push_back(name + " willAppear"); }
    void viewDidAppear(bool) override { log->push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override { log->push_back(name + " willDisappear"); }
    void viewDidDisappear(bool) override { log->push_back(name + " didDisappear"); }
    std::string name;
    Log* log;
};

class UIViewControllerTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 390, 844));
        // Lies just above the window's top edge, and is added before the root so that tests can
        // check that the root's view goes beneath it.
        banner = std::make_shared<UIView>(CGRectMake(0, -30, 390, 30));
        window->addSubview(banner);
        root = screen("root");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Drops the root's own loading and appearing, so each test starts from an empty log.
        log.clear();
    }

    std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, &log); }
    // Makes a completion that logs the line. The text is copied into the closure, so it may run
    // long after the caller's string is gone.
    std::function<void()> note(const std::string& line) {
        return [this, line] { log.push_back(line); };
    }

    // Declared before the members that hold screens, so it is destroyed after them and their
    // pointers to it stay valid that long.
    Log log;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> banner;
    std::shared_ptr<Screen> root;
};
}  // namespace

TEST_F(UIViewControllerTest, ViewLoadsOnFirstUseOnly) {
    auto s = screen("s");
    EXPECT_FALSE(s->isViewLoaded());
    // The first call loads the view; the second returns the same one, and the log shows a single
    // viewDidLoad.
    auto view = s->view();
    EXPECT_EQ(s->view(), view);
    EXPECT_EQ(log, (Log{"s viewDidLoad"}));
    EXPECT_EQ(view->frame(), UIScreen::mainScreen().bounds());
    // The responder chain runs from a view to the controller that owns it.
    EXPECT_EQ(view->nextResponder(), s);

    struct Custom : UIViewController {
        // Supplies its own view, which keeps the 10 by 10 frame instead of getting the screen's
        // bounds.
        void loadView() override { setView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 10))); }
    };
    auto custom = std::make_shared<Custom>();
    EXPECT_EQ(custom->view()->frame(), CGRectMake(0, 0, 10, 10));
}

TEST_F(UIViewControllerTest, RootViewGoesBelowEarlierViewsAndAppears) {
    // Subviews run from back to front: the root's view was put behind the banner although the
    // banner came first.
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{root->view(), banner}));
    EXPECT_EQ(root->view()->frame(), window->bounds());

    auto next = screen("next");
    window->setRootViewController(next);
    // The new screen's view is loaded before the old one is told to leave, and the whole change
    // happens inside the call, with no turn of the run loop.
    EXPECT_EQ(
        log, (Log{"next viewDidLoad", "root willDisappear", "root didDisappear", "next willAppear", "next didAppear"}));
    EXPECT_EQ(root->view()->window(), nullptr);
    EXPECT_EQ(window->subviews().front(), next->view());
}

TEST_F(UIViewControllerTest, FullScreenPresentationCoversThePresenterInThePlatformsOrder) {
    auto modal = screen("modal");
    modal->setModalPresentationStyle(UIModalPresentationFullScreen);
    root->presentViewController(modal, true, note("presented"));

    // The first half of the transition: the modal has loaded and both "will" calls are out, while
    // the "did" calls and the completion wait for the animation.
    EXPECT_EQ(log, (Log{"modal viewDidLoad", "root willDisappear", "modal willAppear"}));
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    EXPECT_EQ(window->subviews().back(), modal->view());
    EXPECT_EQ(modal->view()->frame(), window->bounds());
    // Just short of the 0.3 the animation takes, so nothing may be added yet; the next 0.01
    // completes it.
    RunLoop::main().advance(0.29);
    EXPECT_EQ(log.size(), 3u);
    RunLoop::main().advance(0.01);
    EXPECT_EQ(log, (Log{"modal viewDidLoad", "root willDisappear", "modal willAppear", "root didDisappear",
                        "modal didAppear", "presented"}));
    // A full-screen presentation takes the covered presenter's view out of the window once it has
    // finished.
    EXPECT_EQ(root->view()->window(), nullptr);

    log.clear();
    // Asked of the modal itself, which presents nothing, so the request is carried out by its
    // presenter.
    modal->dismissViewControllerAnimated(true, note("dismissed"));
    // The root's view returns to the window at the start of the dismissal, so that it is there
    // while the modal is still leaving.
    EXPECT_EQ(log, (Log{"modal willDisappear", "root willAppear"}));
    // The presenter's screen is back where it was, under the banner.
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{root->view(), banner, modal->view()}));
    RunLoop::main().advance(0.3);
    EXPECT_EQ(log,
              (Log{"modal willDisappear", "root willAppear", "modal didDisappear", "root didAppear", "dismissed"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
    // The modal's view leaves the window only at the end of the animation; before that it was
    // still the frontmost subview.
    EXPECT_EQ(modal->view()->window(), nullptr);
}

TEST_F(UIViewControllerTest, SheetsLeaveThePresenterOnScreenAndUnanimatedOnesEndNextTurn) {
    auto sheet = screen("sheet");
    // No style is set, so this is the default presentation. It does not cover the root, which
    // therefore gets no appearance calls and stays in the window.
    root->presentViewController(sheet, false, note("presented"));
    EXPECT_EQ(log, (Log{"sheet viewDidLoad", "sheet willAppear"}));
    // Without animation no clock time is needed, but the "did" call and the completion still wait
    // for a turn of the run loop.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log, (Log{"sheet viewDidLoad", "sheet willAppear", "sheet didAppear", "presented"}));
    EXPECT_NE(root->view()->window(), nullptr);

    log.clear();
    root->dismissViewControllerAnimated(false, nullptr);  // the presenter dismisses what it presents
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log, (Log{"sheet willDisappear", "sheet didDisappear"}));
}

TEST_F(UIViewControllerTest, RefusedPresentationsLogAndNeverComplete) {
    SystemLog::startCapture();
    auto first = screen("first");
    root->presentViewController(first, false, nullptr);
    // Refused, because the root already presents the first screen, even though that presentation
    // has not had its turn of the run loop yet.
    root->presentViewController(screen("second"), false, note("second presented"));
    auto offscreen = screen("offscreen");
    // Refused, because the presenter's view is in no window.
    offscreen->presentViewController(screen("third"), false, note("third presented"));
    // Presenting the same screen a second time is refused as well, and does not disturb the
    // presentation under way.
    root->presentViewController(first, false, note("again"));
    // Far more time than a presentation takes, so a completion that was merely late would have
    // arrived.
    RunLoop::main().advance(1);
    SystemLog::stopCapture();
    EXPECT_EQ(root->presentedViewController(), first);
    // The completions of the second and third screens would have left lines containing
    // "presented".
    for (const auto& line : log) EXPECT_EQ(line.find("presented"), std::string::npos) << line;
    auto lines = SystemLog::captured();
    // One line of system log for each of the three refusals.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("which is already presenting"), std::string::npos);
    EXPECT_NE(lines[1].find("not in the window hierarchy"), std::string::npos);

    // Dismissing with nothing presented still completes.
    log.clear();
    offscreen->dismissViewControllerAnimated(true, note("nothing to dismiss"));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log, (Log{"nothing to dismiss"}));
}

TEST_F(UIViewControllerTest, ChildrenOfAPresentedNavigationControllerSeeThePresentationAndDismissIt) {
    auto profile = screen("profile");
    auto nav = UINavigationController::initWithRootViewController(profile);
    nav->setModalPresentationStyle(UIModalPresentationFullScreen);
    root->presentViewController(nav, true, nullptr);
    RunLoop::main().advance(0.3);
    EXPECT_EQ(profile->navigationController(), nav);
    // The root presented the navigation controller, not the profile; a child finds the presenter
    // through its parent.
    EXPECT_EQ(profile->presentingViewController(), root);
    // The navigation controller passes the appearance calls on to its top screen, in the order a
    // screen presented directly would get them.
    EXPECT_EQ(log, (Log{"profile viewDidLoad", "root willDisappear", "profile willAppear", "root didDisappear",
                        "profile didAppear"}));

    log.clear();
    // The child's request goes up to the navigation controller, and the whole stack is dismissed
    // with it.
    profile->dismissViewControllerAnimated(true, note("closed"));
    RunLoop::main().advance(0.3);
    EXPECT_EQ(log,
              (Log{"profile willDisappear", "root willAppear", "profile didDisappear", "root didAppear", "closed"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(UIViewControllerTest, DismissingTheLowerPresentationTakesEverythingAboveIt) {
    auto onboarding = screen("onboarding");
    onboarding->setModalPresentationStyle(UIModalPresentationFullScreen);
    auto login = screen("login");
    login->setModalPresentationStyle(UIModalPresentationFullScreen);
    root->presentViewController(onboarding, false, nullptr);
    RunLoop::main().runUntilIdle();
    onboarding->presentViewController(login, false, nullptr);
    RunLoop::main().runUntilIdle();
    // Covered by the login screen, so the onboarding view is already out of the window before the
    // dismissal starts.
    EXPECT_EQ(onboarding->view()->window(), nullptr);

    log.clear();
    // The root is the lowest presenter, so both screens above it go in a single transition.
    root->dismissViewControllerAnimated(false, note("done"));
    RunLoop::main().runUntilIdle();
    // The onboarding screen gets no calls: it had disappeared when login covered it, and it never
    // comes back into view on the way down.
    EXPECT_EQ(log, (Log{"login willDisappear", "root willAppear", "login didDisappear", "root didAppear", "done"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(onboarding->presentedViewController(), nullptr);
    // The root's view is back under the banner, and no view of a dismissed screen is left behind.
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<UIView>>{root->view(), banner}));
}

TEST_F(UIViewControllerTest, NavigationPushAndPopRunTheTransitionOnlyOnScreen) {
    auto first = screen("first");
    auto nav = UINavigationController::initWithRootViewController(first);
    window->setRootViewController(nav);
    // Drops the calls from loading the first screen and making the navigation controller the root.
    log.clear();

    auto second = screen("second");
    nav->pushViewController(second, true);
    EXPECT_EQ(log, (Log{"second viewDidLoad", "first willDisappear", "second willAppear"}));
    RunLoop::main().advance(0.3);
    EXPECT_EQ(log.back(), "second didAppear");
    // The fourth line: the screen that leaves finishes before the one that arrives.
    EXPECT_EQ(log[3], "first didDisappear");
    EXPECT_EQ(nav->topViewController(), second);
    EXPECT_EQ(second->navigationController(), nav);
    EXPECT_EQ(second->parentViewController(), nav);
    EXPECT_EQ(second->view()->superview(), nav->view());
    // The covered screen's view is taken out of the hierarchy, though its controller stays in the
    // stack.
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(nav->view()->subviews().back(), nav->navigationBar());  // the bar stays on top

    // Pushing a screen that is already there changes nothing; the stack stays at two rather than
    // holding it twice.
    nav->pushViewController(second, false);  // already in the stack
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    log.clear();
    auto third = screen("third");
    nav->pushViewController(third, false);
    RunLoop::main().runUntilIdle();
    // Takes two screens off at once and returns them in stack order, the lowest first.
    auto popped = nav->popToRootViewControllerAnimated(false);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<UIViewController>>{second, third}));
    // The second screen gets no calls from the pop, because the third had already covered it. The
    // transition runs straight from the third to the first.
    EXPECT_EQ(log, (Log{"third viewDidLoad", "second willDisappear", "third willAppear", "second didDisappear",
                        "third didAppear", "third willDisappear", "first willAppear", "third didDisappear",
                        "first didAppear"}));
    // A popped screen no longer has a parent to find the navigation controller through.
    EXPECT_EQ(second->navigationController(), nullptr);
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);  // the root stays

    // Off screen, the stack changes without appearance calls.
    window->setRootViewController(nullptr);
    log.clear();
    // The second screen loaded its view earlier in this test, so not even a viewDidLoad is due and
    // the log can be empty.
    nav->pushViewController(second, false);
    EXPECT_EQ(nav->popViewControllerAnimated(false), second);
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST_F(UIViewControllerTest, TabContentAppearsThroughAPlainSubviewAndSwitchesAtOnce) {
    auto trips = screen("trips");
    auto history = screen("history");
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({trips, history});
    // The children are tied to the tab bar controller as soon as they are set, before any view
    // exists.
    EXPECT_EQ(trips->tabBarController(), tabs);
    EXPECT_TRUE(log.empty());  // nothing loads before the tab bar's view does

    root->view()->addSubview(tabs->view());  // no containment, as the root screen does it
    // Joining a view that is on screen is enough to make the selected tab appear. The "did" call
    // comes at once here, with no turn of the run loop, and the other tab stays unloaded.
    EXPECT_EQ(log, (Log{"trips viewDidLoad", "trips willAppear", "trips didAppear"}));
    // The bar is 49 high and sits at the bottom: its top is at 844 - 49, or 795.
    EXPECT_EQ(tabs->tabBar()->frame(), CGRectMake(0, 844 - 49, 390, 49));

    log.clear();
    tabs->setSelectedIndex(1);
    // Switching tabs has no animation to wait for, so all the calls are out when the setter
    // returns. The second tab loads on its first selection.
    EXPECT_EQ(log, (Log{"history viewDidLoad", "trips willDisappear", "history willAppear", "trips didDisappear",
                        "history didAppear"}));
    // An index past the two tabs is ignored and the selection stays where it was.
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
}

TEST_F(UIViewControllerTest, AlertInItsOwnWindowGoesAwayWithTheAlert) {
    auto& app = UIApplication::sharedApplication();
    auto alert =
        UIAlertController::alertControllerWithTitle("Restore", "Restore the backup?", UIAlertControllerStyleAlert);
    std::vector<std::string> handled;
    alert->addAction(UIAlertAction::actionWithTitle("No", UIAlertActionStyleCancel, nullptr));
    alert->addAction(UIAlertAction::actionWithTitle("Yes", UIAlertActionStyleDefault, [&](const auto& action) {
        // Whether the alert still has a presenter when the handler runs tells if it was called
        // before or after the dismissal ended.
        handled.push_back(action->title() + (alert->presentingViewController() ? " while shown" : " after dismissal"));
    }));
    EXPECT_EQ(alert->title(), "Restore");
    EXPECT_EQ(alert->message(), "Restore the backup?");

    {
        // The local pointer ends with this block, so the test itself does not keep the window
        // alive when the alert lets go of it.
        auto alertWindow = UIWindow::create(UIScreen::mainScreen().bounds());
        alertWindow->setRootViewController(std::make_shared<UIViewController>());
        // One level above the main window, so the alert is shown over it.
        alertWindow->setWindowLevel(window->windowLevel() + 1);
        alertWindow->makeKeyAndVisible();
        // Ties the window to the alert, which gives it up again once dismissed.
        alert->setAlertWindow(alertWindow);
        alertWindow->rootViewController()->presentViewController(alert, true, nullptr);
    }
    RunLoop::main().advance(0.3);
    EXPECT_EQ(app.windows().size(), 2u);
    EXPECT_EQ(app.keyWindow(), alert->alertWindow());
    EXPECT_EQ(alert->view()->window(), alert->alertWindow());

    // No action has this title, so nothing is tapped and the alert stays up for the next line.
    EXPECT_FALSE(UITouchDriver::tapAlertAction(alert, "Maybe"));
    EXPECT_TRUE(UITouchDriver::tapAlertAction(alert, "Yes"));
    // The tap starts the dismissal, and the handler is held until the 0.3 of its animation has
    // passed.
    EXPECT_TRUE(handled.empty());
    RunLoop::main().advance(0.3);
    EXPECT_EQ(handled, (std::vector<std::string>{"Yes after dismissal"}));
    EXPECT_EQ(alert->alertWindow(), nullptr);
    EXPECT_EQ(app.windows().size(), 1u);  // the alert's window is gone
    EXPECT_EQ(app.keyWindow(), window);   // hiding it handed key status back
}
