#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/launch/LeftViewCtrl.h"
#include "app/launch/TabletDevice.h"
#include "app/launch/ZovSplitViewCtrl.h"
#include "catalog/screens/MileageRateView.h"
#include "catalog/screens/SelectVehicleView.h"
#include "catalog/screens/VehiclesTableView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITouchDriver.h"
#include "store/AppNotifications.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/app/launch/LaunchFixture.h"
#include "tracking/rates/MileageRateProcess.h"
#include "trips/editor/TripDetailTableViewCell.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/history/SwipeTableViewCell.h"
#include "trips/screen/MainPieChartView.h"
#include "trips/screen/MainView.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

enum class Layout { Phone, Tablet };

std::vector<std::string> namesOf(const TripDataExList& trips) {
    std::vector<std::string> names;
    for (const auto& trip : trips) names.push_back(trip && trip->tData_ ? trip->tData_->tripName_ : "");
    return names;
}

// A signed-in user's application with the March trips and a van, on a phone
// (the tab bar) or on a tablet (the side menu): a trip changed on the Trips
// page shows as it is now when the History page is seen again.
class HistorySeenAgainTest : public LaunchTest, public ::testing::WithParamInterface<Layout> {
protected:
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
        // The trips came after the launch: the screens read them as after a restore.
        NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
        screen::settle();
    }

    // The Trips (0) or History (1) page brought forward as a person does: the
    // tab bar's tab on a phone, the side menu's row on a tablet.
    std::shared_ptr<UIViewController> show(long page) {
        std::shared_ptr<UINavigationController> stack;
        if (GetParam() == Layout::Phone) {
            EXPECT_TRUE(UITouchDriver::tapTab(tabs(), static_cast<std::size_t>(page)));
            stack = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(page));
        } else {
            auto split = app_->rootController()->splitViewCtrl();
            auto menu = split->leftView()->view();
            menu->window()->layoutIfNeeded();
            screen::tap(screen::label(menu, page == 0 ? "Trips" : "History"));
            stack = split->pageAt(page);
        }
        screen::settle();
        return stack ? stack->topViewController() : nullptr;
    }
    static std::shared_ptr<SwipeTableViewCell> card(const std::shared_ptr<HistoryViewController>& list, long row) {
        list->view()->window()->layoutIfNeeded();
        return std::dynamic_pointer_cast<SwipeTableViewCell>(
            list->tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    static std::shared_ptr<TripDetailTableViewCell> editorRow(const std::shared_ptr<TripDetailsView>& editor, long section,
                                                              long row) {
        const auto path = NSIndexPath::indexPathForRow(row, section);
        editor->tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPositionMiddle, false);
        editor->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<TripDetailTableViewCell>(editor->tableView()->cellForRowAtIndexPath(path));
    }
};

TEST_P(HistorySeenAgainTest, ATripChangedOnTheTripsPageShowsAsItIsNowWhenTheHistoryIsSeenAgain) {
    auto list = std::dynamic_pointer_cast<HistoryViewController>(show(1));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(namesOf(list->shownList()), (std::vector<std::string>{"Client visit", "Supplies", "Bank"}));
    EXPECT_EQ(card(list, 0)->distanceLbl_->text(), "10.0");
    EXPECT_EQ(card(list, 0)->vehicleLabel_->text(), "");
    EXPECT_EQ(list->navDistanceLabel_->text(), "17.00");
    const std::string edited = list->shownList().front()->tData_->t_id_;

    // Twice: every change shows, not only the first after the list was read.
    struct Edit {
        int typeIndex;
        const char* type;
        const char* endOdometer;
        const char* miles;
        const char* yearMiles;
    };
    const Edit edits[] = {{2, "Medical", "512.0", "12.0", "19.00"}, {3, "Charity", "515.5", "3.5", "10.50"}};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.type);
        auto trips = std::dynamic_pointer_cast<TripViewCtrl>(show(0));
        ASSERT_NE(trips, nullptr);
        screen::tap(trips->mainView()->pieChartView()->editButton());
        auto editors = screen::onScreen<TripDetailsView>();
        ASSERT_EQ(editors.size(), 1u);
        auto editor = editors[0];

        ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 0)));
        screen::settle();
        auto types = screen::onScreen<MileageRateView>();
        ASSERT_EQ(types.size(), 1u);
        types[0]->iconBtnTapped(edit.typeIndex);
        types[0]->saveButtonTapped();
        screen::settle();

        ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 3)));
        screen::settle();
        auto vehicles = screen::onScreen<SelectVehicleView>();
        ASSERT_EQ(vehicles.size(), 1u);
        ASSERT_TRUE(UITouchDriver::tapRow(vehicles[0]->vehiclesTable()->tableView(), NSIndexPath::indexPathForRow(0, 0)));
        screen::tap(screen::button(vehicles[0], "Done"));

        auto end = editorRow(editor, 5, 1)->odoTextField_;
        screen::tap(end);
        end->setText("");
        screen::type(end, edit.endOdometer);
        screen::tap(editor->doneBtn());
        ASSERT_TRUE(screen::onScreen<TripDetailsView>().empty());

        list = std::dynamic_pointer_cast<HistoryViewController>(show(1));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->shownList().front()->tData_->t_id_, edited) << "the trip shown on the Trips page";
        auto changed = card(list, 0);
        EXPECT_EQ(changed->distanceLbl_->text(), edit.miles);
        EXPECT_EQ(changed->amountLbl_->text(),
                  stringWithFormat("$ %0.2f", MileageRateProcess::calculateDeductionFrom(
                                                  std::stod(edit.miles), edit.type,
                                                  ZVDateTimeUtils::dateWithYear(2024, 3, 14, 9, 0, 0))));
        EXPECT_EQ(changed->vehicleLabel_->text(), "Van");
        EXPECT_EQ(list->navDistanceLabel_->text(), edit.yearMiles);
        EXPECT_EQ(list->shownList().front()->tData_->mileageRate_, edit.type);
    }
    screen::render();
}

INSTANTIATE_TEST_SUITE_P(Layouts, HistorySeenAgainTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         [](const auto& info) { return info.param == Layout::Phone ? "Phone" : "Tablet"; });

}  // namespace
