#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "app/launch/LeftViewCtrl.h"
#include "app/launch/RootViewCtrl.h"
#include "app/launch/TabletDevice.h"
#include "app/launch/ZovSplitViewCtrl.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/window/ScreenWindow.h"
#include "store/AppNotifications.h"
#include "tests/app/walker/AppWindowTest.h"
#include "trips/screen/MainPieChartView.h"

enum class Layout { Phone, Tablet };

// A signed-in user's application with the March trips ("Client visit",
// "Supplies", "Bank"), in its window on SDL's dummy display, laid out as on a
// phone (the tab bar) or on a tablet (the side menu); every click, key, drag
// and wheel turn goes in through SDL's event queue. A suite instantiates it
// with both layouts.
class LayoutWindowApp : public AppWindowTest, public ::testing::WithParamInterface<Layout> {
public:
    // The suffix of a case's name.
    static std::string layoutName(const ::testing::TestParamInfo<Layout>& info) {
        return info.param == Layout::Phone ? "Phone" : "Tablet";
    }

protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        if (tablet()) holdAsTablet();
        // The checks compare whole pictures of the screen: one pixel a point is enough.
        UIScreen::mainScreen().setScale(1);
        signedUpUser();
        clock().set(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0).timeIntervalSince1970());
        launch();
        for (auto [day, name, meters] : {std::tuple{14, "Client visit", "16093.44"}, std::tuple{12, "Supplies", "8046.72"},
                                         std::tuple{4, "Bank", "3218.688"}})
            storeTrip(ZVDateTimeUtils::dateWithYear(2024, 3, day, 9, 0, 0), name, meters);
        storeMore();
        // The trips came after the launch: the screens read them as after a restore.
        NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
        ASSERT_NO_FATAL_FAILURE(openWindow());
        screen::settle();
        walker_->handle();
    }
    // What a suite stores before the screens first read the store.
    virtual void storeMore() {}

    bool tablet() const { return GetParam() == Layout::Tablet; }

    // Brings a page forward as a person does: "Home" or "Trips", "History",
    // "Reports" or "Settings", by the tab bar's tab or the side menu's row.
    void goTo(const std::string& page) {
        if (tablet()) {
            const std::string row = page == "Home" ? "Trips" : page;
            auto shown = walker_->shownIn(app_->rootController()->splitViewCtrl()->leftView()->view(), row);
            ASSERT_NE(shown, nullptr) << "the side menu shows no " << row;
            walker_->click(shown);
        } else {
            clickTab(page == "History" ? 1 : page == "Reports" ? 3 : page == "Settings" ? 4 : 0);
        }
        screen::settle();
        walker_->handle();
    }
    // The purpose (or type) at the top of Home's card, which opens the type picker.
    std::shared_ptr<UIView> cardsPurpose(const std::string& words) {
        return walker_->shown([&](const UIView& view) {
            auto label = dynamic_cast<const UILabel*>(&view);
            if (!label || label->text() != words) return false;
            for (auto above = view.superview(); above; above = above->superview())
                if (std::dynamic_pointer_cast<MainPieChartView>(above)) return true;
            return false;
        });
    }
    // The add-trip button: over the tab bar's middle slot, or on the trip page's bar.
    std::shared_ptr<UIView> newTripButton() {
        if (tablet()) {
            // The button at the right end of the trip page's navigation bar.
            return walker_->shown([](const UIView& view) {
                if (!dynamic_cast<const UIButton*>(&view)) return false;
                bool onBar = false;
                for (auto above = view.superview(); above && !onBar; above = above->superview())
                    onBar = std::dynamic_pointer_cast<UINavigationBar>(above) != nullptr;
                const CGRect frame = view.convertRect(view.bounds(), nullptr);
                return onBar && CGRectGetMidX(frame) > UIScreen::mainScreen().bounds().size.width * 0.9;
            });
        }
        return AppWindowTest::newTripButton();
    }
};
