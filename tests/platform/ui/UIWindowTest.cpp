/*
 * Checks how windows register with the shared application, how key status passes between them, and
 * what scene and screen they share. The application refers to windows without owning them, so
 * dropping a test's pointer removes the window from its list. The screen and the application are
 * process-wide objects, and what one test changes in them stays until a reset puts the defaults
 * back.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

using UIWindowTest = DrivloTest;

TEST_F(UIWindowTest, ApplicationListsLiveWindowsInCreationOrder) {
    auto first = UIWindow::create(CGRectMake(0, 0, 390, 844));
    auto second = UIWindow::create(CGRectMake(0, 0, 100, 100));
    auto third = UIWindow::create(CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(UIApplication::sharedApplication().windows(),
              (std::vector<std::shared_ptr<UIWindow>>{first, second, third}));

    // The application does not keep a window alive.
    second.reset();
    EXPECT_EQ(UIApplication::sharedApplication().windows(),
              (std::vector<std::shared_ptr<UIWindow>>{first, third}));
}

TEST_F(UIWindowTest, MakeKeyAndVisibleHandsKeyStatusOver) {
    auto& app = UIApplication::sharedApplication();
    auto first = UIWindow::create(CGRectMake(0, 0, 390, 844));
    auto second = UIWindow::create(CGRectMake(0, 0, 390, 844));
    // Creating windows makes none of them key; that takes makeKeyAndVisible.
    EXPECT_EQ(app.keyWindow(), nullptr);

    first->makeKeyAndVisible();
    EXPECT_TRUE(first->isKeyWindow());
    EXPECT_EQ(app.keyWindow(), first);

    second->makeKeyAndVisible();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_EQ(app.keyWindow(), second);

    // first is still visible here, yet it does not become key: destroying the key window leaves
    // none, whereas hiding it passes the status on.
    second.reset();
    EXPECT_EQ(app.keyWindow(), nullptr);
}

TEST_F(UIWindowTest, WindowsShareTheMainScreensSceneAndItsStatusBar) {
    auto a = UIWindow::create(CGRectMake(0, 0, 390, 844));
    auto b = UIWindow::create(CGRectMake(0, 0, 390, 844));
    ASSERT_NE(a->windowScene(), nullptr);
    EXPECT_EQ(a->windowScene(), b->windowScene());
    EXPECT_EQ(a->windowScene()->statusBarManager().statusBarFrame(), CGRectMake(0, 0, 390, 47));
    EXPECT_EQ(a->windowLevel(), UIWindowLevelNormal);

    // The height is set through one window and read through the other, which works because both
    // point to the same scene.
    a->windowScene()->statusBarManager().setStatusBarHeight(20);
    EXPECT_EQ(b->windowScene()->statusBarManager().statusBarFrame().size.height, 20);
}

TEST_F(UIWindowTest, ScreenIsTheDefaultPhoneUntilChanged) {
    auto& screen = UIScreen::mainScreen();
    EXPECT_EQ(screen.bounds(), CGRectMake(0, 0, 390, 844));
    EXPECT_EQ(screen.scale(), 3);
    screen.setBounds(CGRectMake(0, 0, 1024, 1366));
    EXPECT_EQ(screen.bounds().size.width, 1024);
}

TEST_F(UIWindowTest, ResetForgetsWindowsAndRestoresTheScreen) {
    auto window = UIWindow::create(CGRectMake(0, 0, 390, 844));
    window->makeKeyAndVisible();
    auto oldScene = window->windowScene();
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 1024, 1366));
    UIScreen::mainScreen().setScale(2);

    UIApplication::resetSharedApplication();

    auto& app = UIApplication::sharedApplication();
    // window is still held by this test, so the empty list shows that the reset forgot a living
    // window, not that the window had expired.
    EXPECT_TRUE(app.windows().empty());
    EXPECT_EQ(app.keyWindow(), nullptr);
    EXPECT_NE(app.mainScene(), oldScene);
    EXPECT_EQ(UIScreen::mainScreen().bounds(), CGRectMake(0, 0, 390, 844));
    EXPECT_EQ(UIScreen::mainScreen().scale(), 3);
}

TEST_F(UIWindowTest, HidingTheKeyWindowHandsKeyStatusToTheFrontmostVisibleWindow) {
    auto& app = UIApplication::sharedApplication();
    auto main = UIWindow::create(CGRectMake(0, 0, 390, 844));
    auto hiddenAbove = UIWindow::create(CGRectMake(0, 0, 390, 844));
    // This window has the highest level but is not shown, so a choice made by level alone would
    // wrongly pick it when the alert is hidden.
    hiddenAbove->setWindowLevel(UIWindowLevelAlert);
    auto alert = UIWindow::create(CGRectMake(0, 0, 390, 844));
    EXPECT_TRUE(main->isHidden());  // windows start hidden
    main->makeKeyAndVisible();
    // One level above normal puts the alert in front of main whatever order they were created in.
    alert->setWindowLevel(UIWindowLevelNormal + 1);
    alert->makeKeyAndVisible();
    EXPECT_EQ(app.keyWindow(), alert);

    alert->setHidden(true);
    EXPECT_EQ(app.keyWindow(), main);  // the hidden alert-level window is passed over

    // hiddenAbove is the candidate that remains, and being hidden it must not become key.
    main->setHidden(true);
    EXPECT_EQ(app.keyWindow(), nullptr);  // no visible window is left
}
