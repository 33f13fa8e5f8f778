#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITouchDriver.h"
#include "reports/screens/ReportViewCtrl.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "shell/settings/SettingsViewCtrl.h"
#include "store/AppSettingManager.h"
#include "tests/app/launch/LaunchFixture.h"
#include "tracking/detection/AutoDetector.h"
#include "tracking/detection/DetectionTickInitializer.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

std::shared_ptr<UIViewController> content(const std::shared_ptr<UIViewController>& slot) {
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(slot);
    return navigation ? navigation->viewControllers().front() : slot;
}

bool detecting(const std::shared_ptr<TripViewCtrl>& trip) {
    auto timer = trip->autoDetector()->startTimer_();
    return timer && timer->isValid();
}

class TabsTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        signedUpUser();
        launch();
        ASSERT_NE(tabs(), nullptr);
    }
};

TEST_F(TabsTest, EachTabOpensItsScreenAndTheCentreSlotDoesNothing) {
    struct Tab {
        std::size_t index;
        const char* title;
        bool opens;
        bool ownNavigation;
    };
    // The trip screen titles its tab after its trip: "Home" while there is none.
    for (const Tab& tab : {Tab{0, "Home", true, true}, Tab{1, "All Trips", true, false}, Tab{2, "", false, false},
                           Tab{3, "Reports", true, true}, Tab{4, "Settings", true, true}}) {
        SCOPED_TRACE(tab.title);
        const auto before = tabs()->selectedIndex();
        EXPECT_EQ(UITouchDriver::tapTab(tabs(), tab.index), tab.opens);
        screen::settle();
        if (!tab.opens) {
            EXPECT_EQ(tabs()->selectedIndex(), before);
            continue;
        }
        auto slot = tabs()->viewControllers()[tab.index];
        ASSERT_EQ(tabs()->selectedIndex(), tab.index);
        EXPECT_EQ(std::dynamic_pointer_cast<UINavigationController>(slot) != nullptr, tab.ownNavigation);
        EXPECT_EQ(slot->tabBarItem()->title(), tab.title);
        EXPECT_TRUE(content(slot)->view()->window()) << "the tab's screen is on screen";
        screen::render(std::to_string(tab.index));
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<ReportViewCtrl>(content(tabs()->viewControllers()[3])));
    EXPECT_TRUE(std::dynamic_pointer_cast<SettingsViewCtrl>(content(tabs()->viewControllers()[4])));
}

TEST_F(TabsTest, AfterARestoreTheTripListShowsAndTheOutcomeIsConfirmedASecondLater) {
    struct Case {
        const char* type;
        const char* title;
    };
    for (const Case& c : {Case{"kRestoreType", "Restore Successful"}, Case{"kUndoRestoreType", "Undo Restore Successful"},
                          Case{"kOtherType", nullptr}}) {
        SCOPED_TRACE(c.type);
        tabs()->setSelectedIndex(4);
        int refreshes = 0;
        auto owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, kAppRefreshNotification,
                                                          [&](const NSNotification&) { ++refreshes; });
        app_->rootController()->forceRefresh(c.type);
        EXPECT_EQ(tabs()->selectedIndex(), 1u);
        EXPECT_EQ(refreshes, 1);
        EXPECT_TRUE(screen::onScreen<ZVCustomAlertView>().empty());
        screen::settle(1.0);
        auto alerts = screen::onScreen<ZVCustomAlertView>();
        ASSERT_EQ(alerts.size(), c.title ? 1u : 0u);
        if (!c.title) continue;
        EXPECT_EQ(alerts[0]->titleLabel()->text(), c.title);
        screen::render(c.type);
        UITouchDriver::tapView(screen::button(alerts[0], "Ok"));
        screen::settle();
        EXPECT_TRUE(screen::onScreen<ZVCustomAlertView>().empty());
    }
}

TEST_F(TabsTest, TheDetectionSwitchStoresTheSettingAndDetectionFollowsAtTheNextTick) {
    // The trip screen makes the tracking objects when it loads.
    auto host = std::static_pointer_cast<TripViewCtrl>(content(tabs()->viewControllers()[0]));
    host->loadViewIfNeeded();
    AppSettingManager::setIsAutoDetect(true);
    screen::settle(30);
    ASSERT_TRUE(detecting(host));

    UITouchDriver::tapTab(tabs(), 4);
    screen::settle();
    auto settings = std::static_pointer_cast<SettingsViewCtrl>(content(tabs()->viewControllers()[4]));
    int changes = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kAutoDetectSwitchChanged,
                                                      [&](const NSNotification&) { ++changes; });
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        auto cell = settings->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
        UITouchDriver::tapView(cell->accessoryView());
        EXPECT_EQ(AppSettingManager::isAutoDetect(), on);
        screen::settle(0.1);
        EXPECT_EQ(settings->titleForFooterInSection(settings->tableView, 0).rfind(on ? "Trips are" : "When automatic", 0), 0u);
        // Detection changes only at the tick.
        EXPECT_EQ(detecting(host), !on);
        screen::settle(30);
        EXPECT_EQ(detecting(host), on);
    }
    EXPECT_EQ(changes, 2);
}

}  // namespace
