/*
 * Drives the report pickers through simulated touches: the type page, the optional-field list, the
 * date range popup and the year stepper. The tests for pickers with a delegate attach a recording
 * listener, act on the view, then compare the recorded calls with what the view shows; the options
 * test reads the shared query instead. Expected dates rest on a test clock that reads 15 March
 * 2024. Views are added to the fixture's window before they are touched, and in most tests
 * settle() runs before the result is read.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/ui/PointerTouchInterpreter.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UITouchDriver.h"
#include "reports/ReportYear.h"
#include "reports/screens/CustomRangeView.h"
#include "reports/screens/DateYearView.h"
#include "reports/screens/ExportMileageListView.h"
#include "reports/screens/ReportOptionsView.h"
#include "reports/screens/TickRow.h"
#include "tests/reports/screens/ReportScreenFixture.h"

namespace {

// Keeps the reported types in a list rather than the last one alone, so a test can tell one report
// from two and can see that none has come yet.
struct TypeListener : ExportMileageListViewDelegate {
    std::vector<std::string> types;
    void didMileageTypeSelected(const std::string& type) override { types.push_back(type); }
};
// Saves are stored as from/to pairs in call order, and cancels are counted apart, so a test can
// show that Done led to a save and not to a cancel.
struct RangeListener : CustomRangeViewObserver {
    std::vector<std::pair<NSDate, NSDate>> saved;
    int cancels = 0;
    void didSaveDateFrom(NSDate from, NSDate to) override { saved.emplace_back(from, to); }
    void didCancelBtnTapped() override { ++cancels; }
};
// Stores the first and last date of each reported year; back() is then the result of the latest
// step.
struct YearListener : DateYearViewDelegate {
    std::vector<std::pair<NSDate, NSDate>> years;
    void didSelectedFromDate(NSDate from, NSDate to) override { years.emplace_back(from, to); }
};

using ReportPickersTest = ReportScreenTest;

// The rows showing a tick, by their text.
std::vector<std::string> tickedRows(const std::shared_ptr<UITableView>& table) {
    // Walks section 0 in row order, so the result can be compared directly with an ordered list.
    // An empty result means that no tick is showing.
    std::vector<std::string> ticked;
    for (long row = 0; row < table->numberOfRowsInSection(0); ++row) {
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        // A table may give no cell for a row that is not on screen; such a row is skipped and so
        // is not counted as ticked.
        if (!cell) continue;
        auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(TickRow::kLabelTag));
        // The tick view is present in unticked rows too and is only hidden there, so the test has
        // to be on isHidden() and not on whether the view exists.
        if (!cell->contentView()->viewWithTag(TickRow::kTickTag)->isHidden()) ticked.push_back(label->text());
    }
    return ticked;
}

TEST_F(ReportPickersTest, TheTypePageReportsTheTickedTypeOnceAtDone) {
    // One run of the page: the type it opens with, the rows tapped in order, the ticks expected
    // before any tap, and the type expected after Done.
    struct Case {
        std::string openedWith;
        std::vector<long> taps;
        std::vector<std::string> tickedAtOpening;
        std::string reported;
    };
    // Rows count from 0 as Business, Charity, Medical, Personal. So {3, 1} taps Personal and then
    // Charity, and the last tap wins. The final case taps the row that is already ticked, which
    // must keep it chosen and not clear it.
    const Case cases[] = {
        {"Medical", {}, {"Medical"}, "Medical"},
        {"Medical", {0}, {"Medical"}, "Business"},
        {"Charity", {3, 1}, {"Charity"}, "Charity"},
        {"All", {}, {}, "All"},  // none of the four: nothing ticked, reported unchanged
        {"Business", {0}, {"Business"}, "Business"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openedWith);
        auto listener = std::make_shared<TypeListener>();
        auto page = ExportMileageListView::create(window_->bounds(), c.openedWith);
        page->delegate = listener;
        window_->addSubview(page);
        settle();
        EXPECT_TRUE(showsText(page, "Select Type"));
        EXPECT_EQ(tickedRows(page->tableView), c.tickedAtOpening);
        // An ASSERT that fails here leaves the whole test, so the remaining cases are not run.
        for (long row : c.taps) ASSERT_TRUE(UITouchDriver::tapRow(page->tableView, NSIndexPath::indexPathForRow(row, 0)));
        EXPECT_TRUE(listener->types.empty()) << "nothing is reported before Done";
        ASSERT_TRUE(tap(page->doneButton_));
        settle();
        // Comparing with a one-element list checks the value and the count together: a second
        // report from the same Done would fail.
        EXPECT_EQ(listener->types, std::vector<std::string>{c.reported});
        EXPECT_EQ(page->superview(), nullptr) << "the page closed";
    }
}

TEST_F(ReportPickersTest, TheTypePageListsTheFourTypesInOrder) {
    auto page = ExportMileageListView::create(window_->bounds(), "Personal");
    window_->addSubview(page);
    settle();
    std::vector<std::string> rows;
    for (long row = 0; row < page->tableView->numberOfRowsInSection(0); ++row) {
        auto cell = page->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        rows.push_back(std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(TickRow::kLabelTag))->text());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Business", "Charity", "Medical", "Personal"}));
    render();
}

TEST_F(ReportPickersTest, OptionTapsFlipTheQueryItselfAndDoneCloses) {
    auto query = newYearReportQuery(NSDate::date(), "Pat Lee");
    // The view is given the query pointer itself, which is why the checks below read the choices
    // from query and need no delegate.
    auto options = ReportOptionsView::create(window_->bounds(), query);
    window_->addSubview(options);
    settle();
    // The view holds its table weakly; the locked pointer keeps the table alive for the rest of
    // the test, even after the view has closed.
    auto table = options->tableView_.lock();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(options->titleForHeaderInSection(table, 0), "Check the optional fields below to show in the report");
    // Fetches the cell afresh on each call, so the answer reflects the row after the latest tap.
    // Here the tick is the cell's accessory view, not a tagged subview as on the type page.
    auto tickShown = [&](long row) {
        return !table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))->accessoryView()->isHidden();
    };
    EXPECT_FALSE(tickShown(0));
    EXPECT_FALSE(tickShown(1));

    // Row 0 goes off, on, off and row 1 goes off, on. The double tap shows that a tap toggles a
    // row, and the final state shows that the two rows are independent.
    UITouchDriver::tapRow(table, NSIndexPath::indexPathForRow(0, 0));
    UITouchDriver::tapRow(table, NSIndexPath::indexPathForRow(0, 0));
    UITouchDriver::tapRow(table, NSIndexPath::indexPathForRow(1, 0));
    EXPECT_FALSE(query->reportOptionsArr_[0]->isSelected_) << "Vehicle tapped twice";
    EXPECT_TRUE(query->reportOptionsArr_[1]->isSelected_);
    EXPECT_FALSE(tickShown(0));
    EXPECT_TRUE(tickShown(1));
    // With option 0 off and option 1 on, the column set must be the one with the merchant alone.
    EXPECT_EQ(columnSetFor(query->reportOptionsArr_), ReportColumnSet::Merchant);
    render();

    ASSERT_TRUE(tap(button(options, "Done")));
    settle();
    EXPECT_EQ(options->superview(), nullptr);
    EXPECT_TRUE(query->reportOptionsArr_[1]->isSelected_) << "closing keeps the change";
}

TEST_F(ReportPickersTest, TheRangePopupHandsOnWhatTheWheelsHold) {
    // Read before the popup is created and later compared as a whole instant, not just as a day.
    // That needs the clock to give the same value here and when the popup takes its opening date.
    const NSDate opening = NSDate::date();
    auto listener = std::make_shared<RangeListener>();
    auto range = CustomRangeView::create(window_->bounds());
    range->delegate = listener;
    window_->addSubview(range);
    settle();
    EXPECT_TRUE(showsText(range, "Select Date"));
    EXPECT_TRUE(showsText(range, "15-Mar-2024"));
    EXPECT_FALSE(range->fromDatePickerView_->isHidden());
    EXPECT_TRUE(range->toDatePickerView_->isHidden());

    // The To row: a date before From is taken as it is.
    ASSERT_TRUE(tap(range->toDateView_));
    EXPECT_TRUE(range->fromDatePickerView_->isHidden());
    // The row being edited is fully opaque and the other is dimmed to half, in step with which of
    // the two pickers is hidden.
    EXPECT_EQ(range->toDateView_->alpha(), 1);
    EXPECT_EQ(range->fromDateView_->alpha(), 0.5);
    // 5 March lies before the From date of 15 March, so this is the reversed range; the label must
    // show it without a correction to either end.
    ASSERT_TRUE(UITouchDriver::spinDatePicker(range->toDatePickerView_, localTime(2024, 3, 5, 12)));
    EXPECT_EQ(range->toDateLabel_->text(), "05-Mar-2024");
    // Back to From: its wheel kept its value.
    ASSERT_TRUE(tap(range->fromDateView_));
    EXPECT_FALSE(range->fromDatePickerView_->isHidden());
    EXPECT_EQ(range->fromDatePickerView_->date(), opening);
    render();

    ASSERT_TRUE(tap(range->doneButton_));
    settle();
    // ASSERT rather than EXPECT, because the lines below index saved[0], which would be out of
    // bounds if nothing had been saved.
    ASSERT_EQ(listener->saved.size(), 1u);
    EXPECT_EQ(listener->saved[0].first, opening) << "From untouched: the moment of opening";
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(listener->saved[0].second), "05-Mar-2024");
    EXPECT_EQ(listener->cancels, 0);
    EXPECT_EQ(range->superview(), nullptr);
}

// With the mouse, as in the window: the wheels show, a drag turns one, the
// wheel of the mouse turns it a row a notch, and a click on a row picks it.
TEST_F(ReportPickersTest, TheRangeWheelsShowAndTurnUnderTheMouse) {
    auto listener = std::make_shared<RangeListener>();
    auto range = CustomRangeView::create(window_->bounds());
    range->delegate = listener;
    window_->addSubview(range);
    settle();
    // The wheels, top to bottom, around the chosen day.
    auto wheel = [](const std::shared_ptr<UIDatePicker>& picker, std::size_t column) {
        std::vector<std::string> titles;
        for (const auto& row : picker->rowsOfWheel(column)) titles.push_back(row.title);
        return titles;
    };
    EXPECT_EQ(wheel(range->fromDatePickerView_, 0), (std::vector<std::string>{"Feb", "Mar", "Apr"}));
    EXPECT_EQ(wheel(range->fromDatePickerView_, 1), (std::vector<std::string>{"14", "15", "16"}));
    EXPECT_EQ(wheel(range->fromDatePickerView_, 2), (std::vector<std::string>{"2023", "2024", "2025"}));
    render("from wheel");

    // On the day wheel of From: two rows up.
    const auto from = range->fromDatePickerView_;
    // Converting to a null view gives window coordinates, which is what the pointer events are
    // given in.
    const CGRect day = from->convertRect(from->wheelRect(1), nullptr);
    const CGPoint middle = CGPointMake(CGRectGetMidX(day), CGRectGetMidY(day));
    PointerTouchInterpreter pointer;
    pointer.began(middle);
    // Dragging up by two row heights brings later days to the middle: 15 + 2 = 17. The release is
    // at the same point as the move, so it adds no further travel.
    pointer.moved(CGPointMake(middle.x, middle.y - 2 * UIDatePicker::kRowHeight));
    pointer.ended(CGPointMake(middle.x, middle.y - 2 * UIDatePicker::kRowHeight));
    settle();
    EXPECT_EQ(range->fromDateLabel_->text(), "17-Mar-2024");

    // To: a click on its row, a notch down on its month wheel, a click on the day above the middle.
    const auto to = range->toDatePickerView_;
    auto click = [&pointer](CGPoint at) {
        pointer.began(at);
        pointer.ended(at);
        settle();
    };
    // The To row has to be clicked first, since its picker is hidden until then and could not take
    // the wheel or the click that follow.
    const CGRect toRow = range->toDateView_->convertRect(range->toDateView_->bounds(), nullptr);
    click(CGPointMake(CGRectGetMidX(toRow), CGRectGetMidY(toRow)));
    ASSERT_FALSE(to->isHidden());
    const CGRect month = to->convertRect(to->wheelRect(0), nullptr);
    // A vertical delta of -1 advances the month wheel by one row, March to April, while the day
    // stays at 15. The return value tells that something under the point took the event.
    EXPECT_TRUE(PointerTouchInterpreter::wheel(CGPointMake(CGRectGetMidX(month), CGRectGetMidY(month)), 0, -1));
    settle();
    EXPECT_EQ(range->toDateLabel_->text(), "15-Apr-2024");
    // Reuses the middle of the From picker's day wheel, which works because the two pickers take
    // the same place. One row above the middle holds the day before, so 15 becomes 14.
    click(CGPointMake(middle.x, middle.y - UIDatePicker::kRowHeight));
    EXPECT_EQ(range->toDateLabel_->text(), "14-Apr-2024");
    render("to wheel");

    // Done is clicked at its centre in window coordinates, so the save also goes through the mouse
    // path.
    click(CGPointMake(CGRectGetMidX(range->doneButton_->convertRect(range->doneButton_->bounds(), nullptr)),
                      CGRectGetMidY(range->doneButton_->convertRect(range->doneButton_->bounds(), nullptr))));
    ASSERT_EQ(listener->saved.size(), 1u);
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(listener->saved[0].first), "17-Mar-2024");
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(listener->saved[0].second), "14-Apr-2024");
}

TEST_F(ReportPickersTest, TheYearStepperReportsWholeYearsAndStopsAtThisOne) {
    auto listener = std::make_shared<YearListener>();
    auto stepper = DateYearView::create(CGRectMake(15, 0, 360, 50));
    stepper->delegate = listener;
    window_->addSubview(stepper);
    EXPECT_EQ(stepper->dateLabel_->text(), "2024");
    EXPECT_FALSE(stepper->rightButton_->isEnabled());
    EXPECT_TRUE(listener->years.empty()) << "nothing is reported at creation";
    // The result of the tap is ignored on purpose; what counts is that the disabled button leads
    // to no report.
    tap(stepper->rightButton_);  // off in the current year
    EXPECT_TRUE(listener->years.empty());

    ASSERT_TRUE(tap(stepper->leftButton_));
    ASSERT_EQ(listener->years.size(), 1u);
    EXPECT_EQ(listener->years[0].first, localTime(2023, 1, 1));
    EXPECT_EQ(listener->years[0].second, localTime(2023, 12, 31));
    EXPECT_EQ(stepper->dateLabel_->text(), "2023");
    EXPECT_TRUE(stepper->rightButton_->isEnabled());
    ASSERT_TRUE(tap(stepper->rightButton_));
    // Stepping forward to 2024 reports that year in full and disables the right button again, so
    // the limit is checked anew after each step.
    EXPECT_EQ(listener->years.back().first, localTime(2024, 1, 1));
    EXPECT_FALSE(stepper->rightButton_->isEnabled());

    // Calls the handler directly instead of tapping. Thirty steps back from 2024 give 1994, so
    // there is no lower limit within that span.
    for (int i = 0; i < 30; ++i) stepper->leftButtonTapped();
    EXPECT_EQ(stepper->dateLabel_->text(), "1994");
    // Called without a step, this must leave 1994 as the last reported year.
    stepper->updateYear();
    EXPECT_EQ(listener->years.back().second, localTime(1994, 12, 31));
}

TEST_F(ReportPickersTest, StepsFromALeapDayLandInTheYearBefore) {
    auto listener = std::make_shared<YearListener>();
    auto stepper = DateYearView::create(CGRectMake(0, 0, 360, 50));
    stepper->delegate = listener;
    // Sets the date directly to reach a day that has no counterpart a year earlier. 29 February
    // 2024 less one year must become 28 February 2023, not 1 March, while the reported range still
    // starts on 1 January.
    stepper->selectedDate_ = localTime(2024, 2, 29, 10);
    stepper->leftButtonTapped();
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(*stepper->selectedDate_), "28-Feb-2023");
    EXPECT_EQ(listener->years.back().first, localTime(2023, 1, 1));
}

// The year's bounds come from the calendar, so a device in another language
// or time zone gets them too (reading the English text "Jan 01 yyyy" gave none).
TEST_F(ReportPickersTest, YearBoundsHoldInEveryLanguageAndTimeZone) {
    // The pairs vary in language, digits, calendar and offset. Thai settings, for one, commonly
    // count Buddhist years, where 2024 is 2567, and Kiritimati is 14 hours ahead of UTC.
    const char* settings[][2] = {{"de_DE", "Europe/Berlin"}, {"ja_JP", "Asia/Tokyo"}, {"ar_EG", "Africa/Cairo"},
                                 {"en_US", "Pacific/Kiritimati"}, {"th_TH", "Asia/Bangkok"}};
    for (const auto& [locale, zone] : settings) {
        SCOPED_TRACE(locale);
        // Locale and zone are set before any date is worked out, so both the year's bounds and the
        // expected values are made under the same settings.
        NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier(locale));
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(zone));
        const ReportYear year = ReportYear::of(NSDate::date());
        EXPECT_EQ(year.from, localTime(2024, 1, 1));
        EXPECT_EQ(year.to, localTime(2024, 12, 31));
        auto query = newYearReportQuery(NSDate::date(), "");
        ASSERT_TRUE(query->fromDate_ && query->toDate_);
        // The query's end is a date, while the period's end must reach past 23:30 on that day;
        // otherwise entries from the evening of 31 December would drop out of the report.
        auto period = ReportPeriod::of(query->fromDate_, query->toDate_);
        ASSERT_TRUE(period);
        EXPECT_LT(localTime(2024, 12, 31, 23, 30), period->to) << "the last evening of the year is in";
    }
}

}  // namespace
