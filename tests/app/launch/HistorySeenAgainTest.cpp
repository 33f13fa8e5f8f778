/*
 * Edits the same trip twice on the Trips page and, after each edit, returns to the history to
 * compare its first card and the distance total with the new values. The fixture supplies the
 * trips, the van and the navigation, so the same steps run with a tab bar and with a side menu.
 * The second edit builds on the odometer reading left by the first, so the order of the edits is
 * part of the expected numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/StringFormat.h"
#include "catalog/screens/SelectVehicleView.h"
#include "catalog/screens/VehiclesTableView.h"
#include "tests/app/launch/SeenAgainFixture.h"
#include "tracking/rates/MileageRateProcess.h"
#include "trips/history/HistoryViewController.h"
#include "trips/history/SwipeTableViewCell.h"

namespace {

// A missing trip or one without data becomes an empty name, so positions still match the list's.
std::vector<std::string> namesOf(const TripDataExList& trips) {
    std::vector<std::string> names;
    for (const auto& trip : trips) names.push_back(trip && trip->tData_ ? trip->tData_->tripName_ : "");
    return names;
}

class HistorySeenAgainTest : public SeenAgainTest {
protected:
    // Layout runs first because a table hands out cells only for rows it has laid out on screen.
    // The result is null for an absent row or another cell class.
    static std::shared_ptr<SwipeTableViewCell> card(const std::shared_ptr<HistoryViewController>& list, long row) {
        list->view()->window()->layoutIfNeeded();
        return std::dynamic_pointer_cast<SwipeTableViewCell>(
            list->tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
};

TEST_P(HistorySeenAgainTest, ATripChangedOnTheTripsPageShowsAsItIsNowWhenTheHistoryIsSeenAgain) {
    auto list = std::dynamic_pointer_cast<HistoryViewController>(show(Page::History));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(namesOf(list->shownList()), (std::vector<std::string>{"Client visit", "Supplies", "Bank"}));
    EXPECT_EQ(card(list, 0)->distanceLbl_->text(), "10.0");
    EXPECT_EQ(card(list, 0)->vehicleLabel_->text(), "My Car");
    EXPECT_EQ(card(list, 0)->fromTimeLbl_->text(), "9:00 AM");
    EXPECT_EQ(list->navDistanceLabel_->text(), "17.00");
    // The id is kept because the edits change the type, start and distance; it proves that row 0
    // is still the same trip.
    const std::string edited = list->shownList().front()->tData_->t_id_;

    // Twice: every change shows, not only the first after the list was read.
    struct Edit {
        int typeIndex;
        const char* type;
        const char* endOdometer;
        int startHour, startMinute;
        const char* miles;
        const char* yearMiles;
        const char* start;
    };
    // The van starts at 500, so an end of 512.0 gives 12.0 miles and, with the other trips' 5 and
    // 2, a total of 19.00. The second edit goes on from 512.0: 515.5 gives 3.5 miles and a total
    // of 10.50.
    const Edit edits[] = {{2, "Medical", "512.0", 7, 30, "12.0", "19.00", "7:30 AM"},
                          {3, "Charity", "515.5", 8, 15, "3.5", "10.50", "8:15 AM"}};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.type);
        editShownTrip([&](const std::shared_ptr<TripDetailsView>& editor) {
            chooseType(editor, edit.typeIndex);
            chooseStart(editor, edit.startHour, edit.startMinute);

            // A failed assertion in this lambda leaves only the lambda; editShownTrip still goes
            // on to tap Done.
            ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(0, 3)));
            screen::settle();
            auto vehicles = screen::onScreen<SelectVehicleView>();
            ASSERT_EQ(vehicles.size(), 1u);
            ASSERT_TRUE(
                UITouchDriver::tapRow(vehicles[0]->vehiclesTable()->tableView(), NSIndexPath::indexPathForRow(0, 0)));
            screen::tap(screen::button(vehicles[0], "Done"));

            auto end = editorRow(editor, 5, 1)->odoTextField_;
            screen::tap(end);
            // The old reading is cleared first, so the typed digits replace it instead of joining
            // it.
            end->setText("");
            screen::type(end, edit.endOdometer);
        });

        list = std::dynamic_pointer_cast<HistoryViewController>(show(Page::History));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->shownList().front()->tData_->t_id_, edited) << "the trip shown on the Trips page";
        auto changed = card(list, 0);
        EXPECT_EQ(changed->distanceLbl_->text(), edit.miles);
        // The expected amount is the mileage deduction for the new type alone; the trip's 12.5
        // parking expense is not added.
        EXPECT_EQ(changed->amountLbl_->text(),
                  stringWithFormat("$ %0.2f", MileageRateProcess::calculateDeductionFrom(
                                                  std::stod(edit.miles), edit.type,
                                                  ZVDateTimeUtils::dateWithYear(2024, 3, 14, 9, 0, 0))));
        EXPECT_EQ(changed->vehicleLabel_->text(), "Van");
        EXPECT_EQ(changed->fromTimeLbl_->text(), edit.start);
        EXPECT_EQ(list->navDistanceLabel_->text(), edit.yearMiles);
        EXPECT_EQ(list->shownList().front()->tData_->mileageRate_, edit.type);
    }
    screen::render();
}

INSTANTIATE_TEST_SUITE_P(Layouts, HistorySeenAgainTest, ::testing::Values(Layout::Phone, Layout::Tablet), layoutName);

}  // namespace
