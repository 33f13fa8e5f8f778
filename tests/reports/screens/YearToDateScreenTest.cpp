/*
 * Checks the year-to-date report, its period navigator and the menu that leads to the reports.
 * Trips go into the store first, then open() pushes the screen, and the table is read back section
 * by section: section 0 holds the totals and each later one a single trip. Changes of period reach
 * the table after a short delay, so those tests let time pass before they read it. The navigator
 * is also driven alone, with a listener that records what it reports.
 */
#include <gtest/gtest.h>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/controls/MileageTypeColors.h"
#include "reports/screens/ReportViewCtrl.h"
#include "reports/screens/YearToDateView.h"
#include "store/AppSettingManager.h"
#include "store/ZVMetricConvertor.h"
#include "tests/reports/screens/ReportScreenFixture.h"
#include "tracking/rates/MileageRateProcess.h"

namespace {

// Holds the opened screen and its view for the tests. open() has to run before the cell and header
// helpers, which read through view_.
class YearToDateScreenTest : public ReportScreenTest {
protected:
    // Trips and the unit setting belong before this call, so that the screen finds them when it is
    // pushed. A failed ASSERT here returns from open() but not from the calling test.
    void open() {
        screen_ = std::make_shared<YearToDateViewCtrl>();
        push(screen_);
        view_ = screen_->ytdView_;
        ASSERT_NE(view_, nullptr);
    }
    // A missing cell gives a readable text instead of a null access, so the comparison in the test
    // fails with a clear message. The tag has to belong to a label.
    std::string cellText(long section, long row, long tag) const {
        auto cell = view_->tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
        if (!cell) return "<no cell>";
        return std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(tag))->text();
    }
    // Asks the table for the header first and lets the view build one when the table has none. The
    // search runs depth first, so the left label is expected before the right one; any number of
    // labels other than two gives null.
    std::shared_ptr<UILabel> headerLabel(long section, bool right) const {
        auto header = view_->tableView_->headerViewForSection(section);
        if (!header) header = view_->viewForHeaderInSection(view_->tableView_, section);
        auto labels = all<UILabel>(header);
        return labels.size() == 2 ? labels[right ? 1 : 0] : nullptr;
    }
    static std::string money(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "$ %0.2f", value);
        return text;
    }

    std::shared_ptr<YearToDateViewCtrl> screen_;
    std::shared_ptr<YearToDateView> view_;
};

// The log holds four trips: 10 and 15 miles Business, 5 Medical and 2 Charity. The extra trip of
// 31 December at 23:30 New York time already falls in 2024 by UTC, so it stays out only if the
// year is cut in local time.
TEST_F(YearToDateScreenTest, TheYearsTotalsAndTripsMatchTheStoreAndPriceAsTheReportRowsDo) {
    addTwoMonthLog();
    // A trip of an earlier year stays out; a trip without distance gets no section.
    addTrip(localTime(2023, 12, 31, 23, 30), "Business", "1609.344");
    addTrip(localTime(2024, 1, 2, 8), "Business", "0");
    open();
    EXPECT_EQ(screen_->title(), "Year to Date Report");
    EXPECT_EQ(view_->hReorderView_->dateLabel_->text(), "2024");
    EXPECT_FALSE(view_->hReorderView_->rightButton_->isEnabled());
    EXPECT_FALSE(view_->loaderView_->isLoading());
    // One section for the totals and four for the trips of the log.
    ASSERT_EQ(view_->tableView_->numberOfSections(), 5);

    // Every deduction is what the report rows charge for the trip.
    const struct {
        NSDate start;
        const char* type;
        double meters;
    } trips[] = {{localTime(2024, 2, 5, 9), "Business", 16093.44},
                 {localTime(2024, 2, 20, 17, 30), "Medical", 8046.72},
                 {localTime(2024, 3, 2, 8, 15), "Business", 24140.16},
                 {localTime(2024, 3, 10, 13), "Charity", 3218.688}};
    double totalMiles = 0, totalDeduction = 0;
    for (const auto& trip : trips) {
        const double miles = ZVMetricConvertor::getMiles(trip.meters);
        totalMiles += miles;
        // The rate depends on the type and the start of the trip, so the deduction is worked out
        // trip by trip and then summed; the total miles alone would not be enough.
        totalDeduction += MileageRateProcess::calculateDeductionFrom(miles, trip.type, trip.start);
    }
    EXPECT_EQ(headerLabel(0, false)->text(), "Totals for the year 2024");
    EXPECT_EQ(headerLabel(0, true)->text(), "");
    EXPECT_EQ(cellText(0, 0, YearToDateView::kTitleTag), "Miles");
    char miles[32];
    std::snprintf(miles, sizeof miles, "%0.2f mi", totalMiles);
    EXPECT_EQ(cellText(0, 0, YearToDateView::kValueTag), miles);
    EXPECT_EQ(cellText(0, 1, YearToDateView::kTitleTag), "Deduction");
    EXPECT_EQ(cellText(0, 1, YearToDateView::kValueTag), money(totalDeduction));
    // The value above comes from the same rate code the application uses, so this fixed amount
    // pins the rates themselves: 14.00 + 0.80 + 0.28 = 15.08.
    EXPECT_EQ(money(totalDeduction), "$ 15.08") << "0.56 × 25 + 0.16 × 5 + 0.14 × 2";

    // Trip sections: start to the minute, the type in its colour, the amount too.
    bool sawMedical = false;
    // Section 0 is skipped because it holds the totals. The Medical trip is searched for, so its
    // position does not matter, and sawMedical keeps the test from passing when no section
    // matches.
    for (long section = 1; section < 5; ++section) {
        auto right = headerLabel(section, true);
        if (right->text() != "Medical") continue;
        sawMedical = true;
        EXPECT_EQ(headerLabel(section, false)->text(), "20-Feb-2024 17:30");
        EXPECT_EQ(*right->textColor(), *MileageTypeColors::textColor("Medical"));
        EXPECT_EQ(cellText(section, 0, YearToDateView::kValueTag), "5.00 mi");
        // 5 miles at the Medical rate of 0.16 give 0.80.
        EXPECT_EQ(cellText(section, 1, YearToDateView::kValueTag), "$ 0.80");
        auto amount = view_->tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, section));
        auto label = std::dynamic_pointer_cast<UILabel>(amount->contentView()->viewWithTag(YearToDateView::kValueTag));
        EXPECT_EQ(*label->textColor(), *MileageTypeColors::textColor("Medical"));
    }
    EXPECT_TRUE(sawMedical);
    render();
}

TEST_F(YearToDateScreenTest, KilometreModeStillCountsMiles) {
    AppSettingManager::setAppUnitString("Km");
    addTrip(localTime(2024, 3, 1, 9), "Business", "16093.44");
    open();
    // The totals and one trip. Shown in kilometres, the same distance would read 16.09.
    ASSERT_EQ(view_->tableView_->numberOfSections(), 2);
    EXPECT_EQ(cellText(0, 0, YearToDateView::kValueTag), "10.00 mi");
    EXPECT_EQ(cellText(1, 0, YearToDateView::kValueTag), "10.00 mi");
}

// Each trip's line shows its miles to the hundredth, not rounded to the tenth
// first, and the totals are their sum.
TEST_F(YearToDateScreenTest, ATripsLineShowsItsMilesToTheHundredth) {
    addTrip(localTime(2024, 2, 5, 9), "Business", "25878.25", "Home", "Site");  // 16.0799 miles
    addTrip(localTime(2024, 2, 6, 9), "Business", "3283.06", "Site", "Home");   // 2.04 miles
    open();
    ASSERT_EQ(view_->tableView_->numberOfSections(), 3);
    // Rounded to tenths first, the lines would be 16.1 and 2.0 and the total 18.10 instead of
    // 18.12.
    EXPECT_EQ(cellText(0, 0, YearToDateView::kValueTag), "18.12 mi");
    // The total is the sum of the two amounts shown, 9.00 + 1.14 = 10.14. Pricing the summed miles
    // instead, 18.12 × 0.56 = 10.1472, would print as 10.15.
    EXPECT_EQ(cellText(0, 1, YearToDateView::kValueTag), "$ 10.14");
    // The newest trip first.
    EXPECT_EQ(cellText(1, 0, YearToDateView::kValueTag), "2.04 mi");
    EXPECT_EQ(cellText(1, 1, YearToDateView::kValueTag), "$ 1.14");
    EXPECT_EQ(cellText(2, 0, YearToDateView::kValueTag), "16.08 mi");
    EXPECT_EQ(cellText(2, 1, YearToDateView::kValueTag), "$ 9.00");
    render();
}

TEST_F(YearToDateScreenTest, PeriodsStepAndChangeKindThroughTheNavigatorAndTheChooser) {
    addTwoMonthLog();
    open();
    // "Month" through the chooser under the date: the navigator keeps its date.
    ASSERT_TRUE(tap(view_->hReorderView_->dateLabel_));
    auto chooser = popup<HistoryFilterView>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->selectedType(), "Year");
    render("chooser");
    // Entry 1 is "Month". The call returns with the loader running and the old list still in
    // place; the two waits of 0.2 seconds below place the change of list between 0.2 and 0.4
    // seconds.
    chooser->filterTypeTapped(1);
    EXPECT_TRUE(view_->loaderView_->isLoading());
    settle(0.2);
    EXPECT_EQ(view_->tableView_->numberOfSections(), 5) << "the year's list until the delay has passed";
    settle(0.2);
    EXPECT_FALSE(view_->loaderView_->isLoading());
    EXPECT_EQ(view_->hReorderView_->dateLabel_->text(), "Mar 2024");
    EXPECT_FALSE(view_->hReorderView_->rightButton_->isEnabled());
    EXPECT_EQ(headerLabel(0, false)->text(), "Totals for the month Mar 2024");
    // The totals and the two March trips; February below gives three sections again, for its trips
    // of the 5th and the 20th.
    EXPECT_EQ(view_->tableView_->numberOfSections(), 3);

    ASSERT_TRUE(tap(view_->hReorderView_->leftButton_));
    // Half a second is longer than the delay seen above, so the list belongs to the new month when
    // it is read.
    settle(0.5);
    EXPECT_EQ(view_->hReorderView_->dateLabel_->text(), "Feb 2024");
    EXPECT_TRUE(view_->hReorderView_->rightButton_->isEnabled());
    EXPECT_EQ(view_->tableView_->numberOfSections(), 3);

    // January has no trips: only the empty text shows.
    ASSERT_TRUE(tap(view_->hReorderView_->leftButton_));
    settle(0.5);
    EXPECT_TRUE(view_->tableView_->isHidden());
    EXPECT_FALSE(view_->noReportMsgLbl_->isHidden());
    EXPECT_EQ(view_->noReportMsgLbl_->text(), "No Report for the selected date");
    render("empty");
}

TEST_F(YearToDateScreenTest, TheNavigatorComparesWithTheCurrentPeriodAndClampsMonthEnds) {
    // The navigator is in no window here, so its handlers are called directly instead of being
    // tapped.
    auto navigator = HistoryDateFilterView::create(CGRectMake(0, 0, 390, 40));
    struct Listener : HistoryReorderViewDelegate {
        std::vector<NSDate> dates;
        int taps = 0;
        void didDateTapped() override { ++taps; }
        void didDateChanged(NSDate date) override { dates.push_back(date); }
    };
    auto listener = std::make_shared<Listener>();
    navigator->setDelegate_(listener);
    // No kind: taps still report the unchanged date and the label keeps its text.
    navigator->leftButtonTapped();
    ASSERT_EQ(listener->dates.size(), 1u);
    // Comparing with the present moment works because the test clock does not move between the tap
    // and this check.
    EXPECT_EQ(listener->dates[0], NSDate::date());
    EXPECT_EQ(navigator->dateLabel_->text(), "15-Mar-2024");

    navigator->selectedDate_ = localTime(2024, 3, 31, 10);
    navigator->setFilterType("Month");
    navigator->leftButtonTapped();
    // 31 March less a month is clamped to 29 February, 2024 being a leap year, and the hour stays
    // 10.
    EXPECT_EQ(listener->dates.back(), localTime(2024, 2, 29, 10));
    navigator->rightButtonTapped();
    // The step starts from the clamped date, so the original day is lost: 29 February plus a month
    // is 29 March.
    EXPECT_EQ(listener->dates.back(), localTime(2024, 3, 29, 10)) << "not back to the 31st";
    EXPECT_FALSE(navigator->rightButton_->isEnabled()) << "the current month";
    navigator->setFilterType("Day");
    EXPECT_TRUE(navigator->rightButton_->isEnabled()) << "29 March is not today";
    EXPECT_EQ(navigator->dateLabel_->text(), "29-Mar-2024");
    navigator->dateLabelTapped();
    // The count is 1 after all the steps above, so changes of date are not reported as taps on the
    // date.
    EXPECT_EQ(listener->taps, 1);
}

TEST_F(YearToDateScreenTest, TheMenuPushesAFreshScreenForEveryRow) {
    auto menu = std::make_shared<ReportViewCtrl>();
    push(menu);
    EXPECT_EQ(menu->title(), "Reports");
    ASSERT_EQ(menu->tableView->numberOfRowsInSection(0), 3);
    const char* titles[] = {"Export PDF/CSV Report", "Year to Date Report", "Top Expense Report"};
    const char* screens[] = {"Export Reports", "Year to Date Report", "Top Expense Reports"};
    // The row number ties the two lists together: the first has the text on the menu row, the
    // second the title of the screen it opens, and only the middle one is the same in both.
    for (long row = 0; row < 3; ++row) {
        auto cell = menu->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        auto title = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(ReportViewCtrl::kTitleTag));
        EXPECT_EQ(title->text(), titles[row]);
        EXPECT_EQ(cell->layer()->shadowOpacity() > 0, row == 2) << "only the last row carries the card shadow";
    }
    render();
    // Holding the first screen keeps it alive, so a later screen cannot reuse its address and the
    // comparison of pointers below is meaningful.
    std::shared_ptr<UIViewController> first;
    for (int visit = 0; visit < 2; ++visit) {
        for (long row = 0; row < 3; ++row) {
            ASSERT_TRUE(UITouchDriver::tapRow(menu->tableView, NSIndexPath::indexPathForRow(row, 0)));
            settle();
            auto pushed = top();
            ASSERT_NE(pushed, menu);
            EXPECT_EQ(pushed->title(), screens[row]);
            if (row == 0 && visit == 0) first = pushed;
            if (row == 0 && visit == 1) {
                EXPECT_NE(pushed, first) << "a fresh screen each time";
            }
            // The menu has to be on top again before the next row can be tapped, so the way back
            // is checked after each visit.
            tapBack(pushed);
            EXPECT_EQ(top(), menu);
        }
    }
}

}  // namespace
