#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/launch/LeftViewCtrl.h"
#include "app/launch/TabletDevice.h"
#include "app/launch/ZovSplitViewCtrl.h"
#include "catalog/screens/MileageRateView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/dates/ZVDateSelectionView.h"
#include "store/AppNotifications.h"
#include "store/CatalogRecords.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/TripDataTable.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/app/launch/LaunchFixture.h"
#include "trips/editor/TripDetailTableViewCell.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/screen/MainPieChartView.h"
#include "trips/screen/MainView.h"
#include "trips/screen/TripViewCtrl.h"

enum class Layout { Phone, Tablet };

// A signed-in user's application with the March trips (the last, "Client
// visit", with a parking expense) and a van, on a phone (the tab bar) or on a
// tablet (the side menu): a list showing a trip that changed on the Trips page
// shows it as it is now when it is seen again.
class SeenAgainTest : public LaunchTest, public ::testing::WithParamInterface<Layout> {
protected:
    enum class Page { Trips, History, Reports };

    void SetUp() override {
        LaunchTest::SetUp();
        if (GetParam() == Layout::Tablet) holdAsTablet();
        signedUpUser();
        clock().set(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0).timeIntervalSince1970());
        launch();
        auto van = std::make_shared<VehicleData>();
        van->name_ = "Van";
        van->odometer_ = Decimal(500);
        VehicleDataTable().insert(van);
        for (auto [day, name, meters] : {std::tuple{14, "Client visit", "16093.44"}, std::tuple{12, "Supplies", "8046.72"},
                                         std::tuple{4, "Bank", "3218.688"}})
            storeTrip(ZVDateTimeUtils::dateWithYear(2024, 3, day, 9, 0, 0), name, meters);
        addParking("Client visit");
        // The trips came after the launch: the screens read them as after a restore.
        NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
        screen::settle();
    }

    // The page brought forward as a person does: the tab bar's tab on a
    // phone, the side menu's row on a tablet; its front screen.
    std::shared_ptr<UIViewController> show(Page page) {
        struct Place {
            long tab;
            const char* row;
            long menuIndex;
        };
        const Place place = page == Page::Trips     ? Place{0, "Trips", 0}
                            : page == Page::History ? Place{1, "History", 1}
                                                    : Place{3, "Reports", 2};
        std::shared_ptr<UINavigationController> stack;
        if (GetParam() == Layout::Phone) {
            EXPECT_TRUE(UITouchDriver::tapTab(tabs(), static_cast<std::size_t>(place.tab)));
            stack = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(place.tab));
        } else {
            auto split = app_->rootController()->splitViewCtrl();
            auto menu = split->leftView()->view();
            menu->window()->layoutIfNeeded();
            screen::tap(screen::label(menu, place.row));
            stack = split->pageAt(place.menuIndex);
        }
        screen::settle();
        return stack ? stack->topViewController() : nullptr;
    }

    // The Trips page's editor over the trip it shows (the latest), changed by
    // `edit`, then Done.
    void editShownTrip(const std::function<void(const std::shared_ptr<TripDetailsView>&)>& edit) {
        auto trips = std::dynamic_pointer_cast<TripViewCtrl>(show(Page::Trips));
        ASSERT_NE(trips, nullptr);
        screen::tap(trips->mainView()->pieChartView()->editButton());
        auto editors = screen::onScreen<TripDetailsView>();
        ASSERT_EQ(editors.size(), 1u);
        edit(editors[0]);
        screen::tap(editors[0]->doneBtn());
        ASSERT_TRUE(screen::onScreen<TripDetailsView>().empty());
    }
    // The editor's type picker: the type at `index` (Business, Personal, Medical, Charity) saved.
    static void chooseType(const std::shared_ptr<TripDetailsView>& editor, int index) {
        ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 0)));
        screen::settle();
        auto types = screen::onScreen<MileageRateView>();
        ASSERT_EQ(types.size(), 1u);
        types[0]->iconBtnTapped(index);
        types[0]->saveButtonTapped();
        screen::settle();
    }
    // The editor's start row: the same day at `hour`:`minute`, saved.
    static void chooseStart(const std::shared_ptr<TripDetailsView>& editor, int hour, int minute) {
        ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 4)));
        screen::settle();
        auto dates = screen::onScreen<ZVDateSelectionView>();
        ASSERT_EQ(dates.size(), 1u);
        screen::tap(dates[0]->timeView());
        auto picker = dates[0]->datePicker();
        ASSERT_TRUE(UITouchDriver::spinDatePicker(picker, ZVDateTimeUtils::dateWithYear(2024, 3, 14, hour, minute, 0)));
        screen::tap(dates[0]->saveButton());
        screen::settle();
    }
    static std::shared_ptr<TripDetailTableViewCell> editorRow(const std::shared_ptr<TripDetailsView>& editor,
                                                              long section, long row) {
        const auto path = NSIndexPath::indexPathForRow(row, section);
        editor->tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPositionMiddle, false);
        editor->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<TripDetailTableViewCell>(editor->tableView()->cellForRowAtIndexPath(path));
    }

private:
    static void addParking(const std::string& tripName) {
        for (const auto& trip : TripDataTable().getAll()) {
            if (trip->tripName_ != tripName) continue;
            auto expense = std::make_shared<ExpenseData>();
            expense->trip_id_ = trip->t_id_;
            expense->date_ = trip->startDate_;
            expense->categoryName_ = "Parking";
            expense->iconIndex_ = 1;
            expense->amount_ = Decimal::fromString("12.5");
            ExpenseDataTable().insert(expense);
        }
    }
};

inline std::string layoutName(const ::testing::TestParamInfo<Layout>& info) {
    return info.param == Layout::Phone ? "Phone" : "Tablet";
}
