/*
 * Opens a report from the Reports page, changes the latest trip on the Trips page, then comes back
 * and checks that the same report screen shows the new type and start time. The report stays on
 * the Reports page's navigation stack in between, so the tests watch an existing screen refresh,
 * not a new one load. The shared fixture does the editing and the switching of pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/screens/CustomMinimalTableViewCell.h"
#include "reports/screens/ReportExpenseViewController.h"
#include "reports/screens/ReportViewCtrl.h"
#include "reports/screens/YearToDateView.h"
#include "tests/app/launch/SeenAgainFixture.h"

namespace {

// The report screens that list trips, opened from the Reports page, show a
// trip changed on the Trips page as it is now when they are seen again.
class ReportsSeenAgainTest : public SeenAgainTest {
protected:
    // The Reports page's row `title` opened; the screen it pushed.
    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& title) {
        // This works only while the Reports page is at its menu: show() returns the top screen, so
        // with a report already pushed the cast gives null.
        auto menu = std::dynamic_pointer_cast<ReportViewCtrl>(show(Page::Reports));
        // ASSERT_NE needs a function returning void, so the failure is recorded here and the null
        // return follows by hand.
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        menu->view()->window()->layoutIfNeeded();
        screen::tap(screen::label(menu->tableView, title));
        screen::settle();
        auto stack = menu->navigationController();
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }
    // "start time | type" of each trip line of the year-to-date list.
    static std::vector<std::string> yearLines(const std::shared_ptr<YearToDateViewCtrl>& screen) {
        // Entries without a date are not trip lines and are skipped; the rest keep the list's
        // order.
        std::vector<std::string> lines;
        for (const auto& line : screen->ytdView_->yearToDateArr_)
            if (line->date_) lines.push_back(ZVDateTimeUtils::timeStringFromDate(*line->date_) + " | " + line->titleName_);
        return lines;
    }
};

TEST_P(ReportsSeenAgainTest, TopExpenseReportsShowTheTripAsItIsNowWhenSeenAgain) {
    auto reports = open<ReportExpenseViewController>("Top Expense Report");
    ASSERT_NE(reports, nullptr);
    // The cell is looked up anew on each call, since a reload may put a different cell in row 0.
    auto card = [&] {
        reports->view()->window()->layoutIfNeeded();
        return std::dynamic_pointer_cast<CustomMinimalTableViewCell>(
            reports->tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    };
    // One of the three trips has an expense, the parking on "Client visit", so the report holds
    // one card.
    ASSERT_EQ(reports->tripDataExArr_.size(), 1u);
    EXPECT_EQ(card()->fromTimeLbl_->text(), "9:00 AM");

    editShownTrip([](const std::shared_ptr<TripDetailsView>& editor) {
        chooseType(editor, 2);
        chooseStart(editor, 7, 30);
    });
    // Getting the same object back shows that the report was not rebuilt by leaving the page.
    EXPECT_EQ(show(Page::Reports), reports) << "the Reports page still shows Top Expense Reports";
    ASSERT_EQ(reports->tripDataExArr_.size(), 1u);
    EXPECT_EQ(card()->fromTimeLbl_->text(), "7:30 AM");
    EXPECT_EQ(reports->tripDataExArr_.front()->tData_->mileageRate_, "Medical");
    screen::render();
}

TEST_P(ReportsSeenAgainTest, TheYearToDateReportCountsTheTripAsItIsNowWhenSeenAgain) {
    auto year = open<YearToDateViewCtrl>("Year to Date Report");
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(yearLines(year), (std::vector<std::string>{"9:00 AM | Business", "9:00 AM | Business", "9:00 AM | Business"}));

    editShownTrip([](const std::shared_ptr<TripDetailsView>& editor) {
        chooseType(editor, 2);
        chooseStart(editor, 7, 30);
    });
    EXPECT_EQ(show(Page::Reports), year) << "the Reports page still shows the report";
    // The edited trip of 14 March is the latest and comes first; the two untouched lines guard
    // against a change reaching the wrong trip.
    EXPECT_EQ(yearLines(year), (std::vector<std::string>{"7:30 AM | Medical", "9:00 AM | Business", "9:00 AM | Business"}));
    screen::render();
}

// Each test runs once per layout, and layoutName ends its name in Phone or Tablet.
INSTANTIATE_TEST_SUITE_P(Layouts, ReportsSeenAgainTest, ::testing::Values(Layout::Phone, Layout::Tablet), layoutName);

}  // namespace
