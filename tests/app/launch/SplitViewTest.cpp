#include <gtest/gtest.h>

#include <string>

#include "app/launch/AppScreens.h"
#include "app/launch/LeftViewCtrl.h"
#include "app/launch/RightViewCtrl.h"
#include "app/launch/ZovSplitViewCtrl.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITouchDriver.h"
#include "reports/screens/ReportViewCtrl.h"
#include "shell/dates/ZVDatePickerView.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "shell/settings/LogDetailsViewController.h"
#include "shell/settings/MileageSettingsViewCtrl.h"
#include "shell/settings/SettingsViewCtrl.h"
#include "store/AppConstants.h"
#include "tests/app/launch/LaunchFixture.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// A tablet held sideways: the side menu beside a page of 768 points.
void useTablet() {
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 1024, 768));
    UIScreen::mainScreen().setScale(2);
    UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiomPad);
}

class SplitViewTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        useTablet();
        signedUpUser();
        launch();
        ASSERT_NE(split(), nullptr);
    }
    void TearDown() override {
        MileageSettingsViewCtrl::setShowsHiddenSections(false);
        LaunchTest::TearDown();
    }
    std::shared_ptr<ZovSplitViewCtrl> split() const { return app_->rootController()->splitViewCtrl(); }
    // The side menu as drawn: its rows laid out, as a frame of the window shows them.
    std::shared_ptr<UIView> menu() const { return shown(split()->leftView()->view()); }
    static std::shared_ptr<UIView> shown(const std::shared_ptr<UIView>& view) {
        if (auto window = view->window()) window->layoutIfNeeded();
        return view;
    }
    // Taps the menu row showing `name` where the user would, on its label.
    void choose(const std::string& name) { screen::tap(screen::label(menu(), name)); }
    // The page in front in the detail column: the last page view laid into it.
    std::shared_ptr<UINavigationController> frontPage() const {
        const auto& pages = split()->rightView()->view()->subviews();
        for (auto view = pages.rbegin(); view != pages.rend(); ++view)
            if (auto page = std::dynamic_pointer_cast<UINavigationController>(UIViewController::owningController(**view)))
                return page;
        return nullptr;
    }
    std::shared_ptr<UIViewController> frontScreen() const {
        auto page = frontPage();
        return page ? page->topViewController() : nullptr;
    }
};

TEST_F(SplitViewTest, ATabletGetsTheSideMenuBesideTheTripsPageAndNoTabBar) {
    EXPECT_TRUE(AppConstants::isSplitView());
    EXPECT_EQ(tabs(), nullptr);
    EXPECT_EQ(split()->splitView()->primaryColumnWidth(), 256);
    EXPECT_EQ(split()->rightView()->view()->frame(), CGRectMake(256, 0, 768, 768));
    EXPECT_NE(screen::label(menu(), "Drivlo"), nullptr);
    const std::vector<std::string> rows = {"Trips", "History", "Reports", "Settings"};
    for (const auto& row : rows) EXPECT_NE(screen::label(shown(split()->leftView()->tableView()), row), nullptr) << row;
    EXPECT_EQ(split()->leftView()->selectedIndex(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<TripViewCtrl>(frontScreen()));
    EXPECT_EQ(frontPage()->view()->frame(), CGRectMake(0, 20, 768, 768)) << "below the status bar's strip";
    EXPECT_EQ(AppScreens::tripScreenOf(*app_->rootController()), frontScreen()) << "the tracking objects' home";
    screen::render();
}

TEST_F(SplitViewTest, EachMenuRowSlidesItsPageInAndIsDrawnAsChosenHalfASecondLater) {
    struct Row {
        const char* name;
        long index;
        bool (*isPage)(const std::shared_ptr<UIViewController>&);
    };
    const Row rows[] = {
        {"History", 1, [](const auto& s) { return std::dynamic_pointer_cast<HistoryViewController>(s) != nullptr; }},
        {"Reports", 2, [](const auto& s) { return std::dynamic_pointer_cast<ReportViewCtrl>(s) != nullptr; }},
        // The settings tab's own screen, so backup, alerts, support and the
        // mileage settings are reached from the menu as from the tab bar.
        {"Settings", 3, [](const auto& s) { return std::dynamic_pointer_cast<SettingsViewCtrl>(s) != nullptr; }},
        {"Trips", 0, [](const auto& s) { return std::dynamic_pointer_cast<TripViewCtrl>(s) != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto label = screen::label(menu(), row.name);
        ASSERT_NE(label, nullptr);
        UITouchDriver::tapView(label);
        // The page starts beside the column and springs in.
        RunLoop::main().advance(0.1);
        EXPECT_TRUE(row.isPage(frontScreen()));
        EXPECT_EQ(split()->leftView()->selectedIndex(), row.index);
        EXPECT_NE(*screen::label(menu(), row.name)->textColor(), *AppConstants::app_theme_color_dark())
            << "redrawn only once the page is in";
        screen::settle(0.5);
        EXPECT_EQ(frontPage()->view()->frame(), CGRectMake(0, 20, 768, 768));
        EXPECT_TRUE(frontScreen()->view()->window()) << "the page is on screen";
        EXPECT_EQ(*screen::label(menu(), row.name)->textColor(), *AppConstants::app_theme_color_dark());
        for (const char* other : {"Trips", "History", "Reports", "Settings"})
            if (std::string(other) != row.name)
                EXPECT_EQ(*screen::label(menu(), other)->textColor(), *AppConstants::app_tablecell_text_color()) << other;
        screen::render(row.name);
    }
}

TEST_F(SplitViewTest, TheTripsPageAddsATripFromItsNavigationBar) {
    auto trips = std::dynamic_pointer_cast<TripViewCtrl>(frontScreen());
    ASSERT_NE(trips, nullptr);
    auto add = trips->navigationItem()->rightBarButtonItem();
    ASSERT_NE(add, nullptr);
    ASSERT_NE(add->customView(), nullptr);
    shown(trips->view());
    screen::tap(add->customView());
    auto editor = screen::onScreen<TripDetailsView>();
    ASSERT_EQ(editor.size(), 1u) << "the manual trip editor opened";
    screen::render();
}

TEST_F(SplitViewTest, TheLogDetailsAreReachedThroughTheSettingsPageWhenHiddenSectionsAreShown) {
    MileageSettingsViewCtrl::setShowsHiddenSections(true);
    choose("Settings");
    screen::tap(screen::label(shown(frontPage()->view()), "Mileage Settings"));
    ASSERT_TRUE(std::dynamic_pointer_cast<MileageSettingsViewCtrl>(frontScreen()));
    screen::tap(screen::label(shown(frontPage()->view()), "Email Log"));
    EXPECT_TRUE(std::dynamic_pointer_cast<LogDetailsViewController>(frontScreen()));
    screen::render();
}

TEST_F(SplitViewTest, ARestoreSelectsNoTabButStillRefreshesAndConfirms) {
    int refreshes = 0;
    auto owner = std::make_shared<int>();
    NSNotificationCenter::defaultCenter().addObserver(owner, kAppRefreshNotification,
                                                      [&refreshes](const NSNotification&) { ++refreshes; });
    app_->rootController()->forceRefresh("kRestoreType");
    EXPECT_EQ(refreshes, 1);
    screen::settle(1.0);
    auto alert = screen::onScreen<ZVCustomAlertView>();
    ASSERT_EQ(alert.size(), 1u);
    EXPECT_NE(screen::label(alert.front(), "Restore Successful"), nullptr);
}

// Nothing in the application opens the cell date picker; opened over the
// window, it takes the split view's larger panel only on a tablet.
struct Device {
    const char* name;
    bool tablet;
    CGSize panel;
    CGSize wheel;
};

class DevicesTest : public LaunchTest, public ::testing::WithParamInterface<Device> {};

TEST_P(DevicesTest, OnlyATabletLaunchesIntoTheSplitViewAndItsLargerDatePanel) {
    const Device& device = GetParam();
    if (device.tablet) useTablet();
    signedUpUser();
    launch();
    EXPECT_EQ(AppConstants::isSplitView(), device.tablet);
    EXPECT_EQ(app_->rootController()->splitViewCtrl() != nullptr, device.tablet);
    EXPECT_EQ(tabs() != nullptr, !device.tablet);
    auto window = AppConstants::keyWindow();
    ASSERT_NE(window, nullptr);
    auto picker = ZVDatePickerView::create(CGRectMake(0, 300, window->bounds().size.width, 50));
    picker->setDate(std::nullopt);
    window->addSubview(picker);
    picker->animateView(window->bounds());
    screen::settle();
    EXPECT_EQ(picker->datePopUpView()->frame().size, device.panel);
    auto wheel = screen::find<UIDatePicker>(picker);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->bounds().size, device.wheel);
    screen::render();
}

INSTANTIATE_TEST_SUITE_P(Devices, DevicesTest,
                         ::testing::Values(Device{"phone", false, {310, 284}, {310, 140}},
                                           Device{"tablet", true, {409, 310}, {409, 155}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
