/*
 * Opens the history tab over three stored trips, then checks its bars, sorts the list and opens
 * and saves a trip in the editor. Setup leaves the navigation controller and its root list in
 * shared members that the test body relies on. Sorting comes before the row tap, so the tapped row
 * is counted in the sorted order.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITouchDriver.h"
#include "store/repository/TripDataDBInterface.h"
#include "tests/app/launch/LaunchFixture.h"
#include "trips/editor/TripDetailsView.h"
#include "trips/history/HistoryViewController.h"
#include "trips/history/ZVHistorySortView.h"

namespace {

// The history tab as a signed-in user finds it, over a few trips of this month.
class HistoryTabTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        launchWithMarchTrips();
        // The trips are stored after the launch but before this tap, so they are there when the
        // tab is first brought forward. A fatal failure here in setup skips the test body.
        ASSERT_TRUE(UITouchDriver::tapTab(tabs(), 1));
        screen::settle();
        navigation_ = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers()[1]);
        ASSERT_NE(navigation_, nullptr);
        list_ = std::dynamic_pointer_cast<HistoryViewController>(navigation_->viewControllers().front());
        ASSERT_NE(list_, nullptr);
    }
    std::shared_ptr<UINavigationController> navigation_;
    std::shared_ptr<HistoryViewController> list_;
};

TEST_F(HistoryTabTest, TheListShowsItsBarWithTheSortButtonAndOpensTheEditorOnATap) {
    ASSERT_FALSE(navigation_->isNavigationBarHidden());
    auto item = navigation_->navigationBar()->topItem();
    ASSERT_NE(item, nullptr);
    auto sort = item->rightBarButtonItem();
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->title(), "Sort");
    EXPECT_TRUE(list_->view()->window()) << "the list is on screen under its bar";
    EXPECT_EQ(list_->navDateBtn_->titleForState(UIControlStateNormal), "Mar 2024");
    // The three trips are 16093.44, 8046.72 and 3218.688 m, or 10, 5 and 2 miles.
    EXPECT_EQ(list_->navDistanceLabel_->text(), "17.00");
    EXPECT_EQ(list_->tableView_->numberOfRowsInSection(0), 3);
    // The bar and the period bar under it do not overlap.
    const CGRect bar = navigation_->navigationBar()->convertRect(navigation_->navigationBar()->bounds(), nullptr);
    const CGRect period = list_->navView_->convertRect(list_->navView_->bounds(), nullptr);
    // Both frames were converted to window coordinates, which makes them comparable; half a point
    // is allowed for rounding.
    EXPECT_LE(bar.origin.y + bar.size.height, period.origin.y + 0.5);
    screen::render("tab");

    ASSERT_TRUE(UITouchDriver::tapBarButtonItem(sort));
    screen::settle();
    EXPECT_EQ(screen::onScreen<ZVHistorySortView>().size(), 1u);
    screen::tap(screen::onScreen<ZVHistorySortView>().at(0)->textLabels().at(2));  // "Distance"
    screen::settle();
    ASSERT_EQ(list_->shownList().size(), 3u);
    // Sorting by distance puts the longest trip, 10 miles, in front.
    EXPECT_EQ(list_->shownList().front()->tData_->tripName_, "Client visit");

    ASSERT_TRUE(UITouchDriver::tapRow(list_->tableView_, NSIndexPath::indexPathForRow(1, 0)));
    screen::settle();
    auto editors = screen::onScreen<TripDetailsView>();
    ASSERT_EQ(editors.size(), 1u) << "the trip editor opens over the tab";
    screen::render("editor");
    // Saves with nothing changed: the editor must close, and the row count must stay at 3, so the
    // save updates the trip and adds no second one.
    editors[0]->saveButtonTapped();
    screen::settle();
    EXPECT_TRUE(screen::onScreen<TripDetailsView>().empty());
    EXPECT_EQ(list_->tableView_->numberOfRowsInSection(0), 3);
}

}  // namespace
