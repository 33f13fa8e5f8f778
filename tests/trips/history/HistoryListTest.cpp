/*
 * Drives the trip history screen end to end against a real store and checks what the user would
 * see and what was written. A test fixes the clock, stores trips, opens the list, then acts on it
 * by touch, mouse pointer, alert button or a direct call to the controller. Results are read twice
 * where it matters: from the cells and labels on screen, and from the repository or the raw record
 * counts. Actions that animate or reload are followed by screen::settle() before anything is read,
 * and rows are listed newest first unless a sort was chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "catalog/screens/HistoryVehicleListView.h"
#include "catalog/screens/MileageRateView.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/PointerTouchInterpreter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanGestureRecognizer.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/dates/ZVDateSelectionView.h"
#include "store/AppSettingManager.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/VehicleDataTable.h"
#include "tests/trips/history/HistoryFixture.h"
#include "tracking/rates/MileageRateProcess.h"
#include "trips/history/HistoryYearTotals.h"

namespace {
namespace r = record_names;

// --- Periods and totals ------------------------------------------------------

class HistoryPeriodTest : public HistoryTest {
protected:
    // The six trips straddle each boundary by minutes, so a period that is off by one shows a
    // wrong row at once. Four of them start in 2024, which gives the 4 × 2 = 8.00 miles expected
    // in the header; 2023 and 2025 have one trip each, hence 2.00.
    void SetUp() override {
        HistoryTest::SetUp();
        // Two miles each, on both sides of the ends of a day, a month and a year.
        for (auto [name, when] : std::vector<std::pair<std::string, NSDate>>{
                 {"last of 2023", localTime(2023, 12, 31, 23, 59)},
                 {"first of 2024", localTime(2024, 1, 1, 0, 0)},
                 {"end of November", localTime(2024, 11, 30, 23, 59)},
                 {"first of December", localTime(2024, 12, 1, 0, 0)},
                 {"late on the 31st", localTime(2024, 12, 31, 23, 50)},
                 {"first of 2025", localTime(2025, 1, 1, 0, 5)}})
            savedTrip(when, name);
        // Half a minute before New Year: the current day, month and year all end together, and
        // advancing the run loop by 60 seconds crosses all three boundaries.
        setNow(localTime(2024, 12, 31, 23, 59, 30));
    }
    // Prices the miles in one go as Business at the rate of the given day, in the header's own
    // format. The header adds up trips rounded to the cent one by one, so both agree only while a
    // two-mile trip costs whole cents: at 0.655 a mile it costs 1.31, and four of them make the
    // same 5.24 as eight miles at once.
    static std::string money(double miles, NSDate day) {
        char text[32];
        std::snprintf(text, sizeof text, "$ %0.2f", MileageRateProcess::calculateDeductionFrom(miles, "Business", day));
        return text;
    }
};

TEST_F(HistoryPeriodTest, EachPeriodListsTheTripsStartingInItAndTheHeaderTotalsTheWholeYear) {
    open();
    EXPECT_EQ(title(), "Dec 2024");
    EXPECT_EQ(rows(), (std::vector<std::string>{"late on the 31st", "first of December"}));
    // Next is disabled while the period shown contains the present, since there is nothing later
    // to move to.
    EXPECT_FALSE(list_->navNextBtn_->isEnabled());
    EXPECT_EQ(list_->navDistanceLabel_->text(), "8.00") << "the four trips of 2024, whatever the filter";
    // Any day of 2024 serves here, as long as one Business rate holds for the dates of all four
    // trips.
    EXPECT_EQ(list_->navDeductionLabel_->text(), money(8, localTime(2024, 6, 1)));
    screen::render("month");

    // One step of a walk through the periods. Steps are not independent: each starts from the date
    // and filter the one before it left behind.
    struct Step {
        const char* filter;
        int moves;  // previous (negative) or next
        const char* title;
        std::vector<std::string> rows;
        bool nextEnabled;
    };
    // The date shown survives a change of filter. Thirty days back from 31 December is the 1st,
    // one more is 30 November, so switching to Month gives Nov 2024 and to Year gives 2024. A year
    // back leaves the date in November 2023, and one month forward from there is Dec 2023.
    // Reordering or removing a step changes what the later ones must expect.
    const Step steps[] = {
        {"Day", 0, "31-Dec-2024", {"late on the 31st"}, false},
        {"Day", -30, "01-Dec-2024", {"first of December"}, true},
        {"Day", -1, "30-Nov-2024", {"end of November"}, true},
        {"Month", 0, "Nov 2024", {"end of November"}, true},
        {"Year", 0, "2024", {"late on the 31st", "first of December", "end of November", "first of 2024"}, false},
        {"Year", -1, "2023", {"last of 2023"}, true},
        {"Month", 1, "Dec 2023", {"last of 2023"}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.filter) + " " + step.title);
        // The filter is selected only when it differs, so the consecutive Day steps test the
        // arrows alone.
        if (list_->filterType_ != step.filter) list_->didFilterTypeSelected(step.filter);
        // The sign picks the button and the absolute value the number of taps; with 0 moves no
        // arrow is tapped and the step checks the filter change alone.
        for (int i = 0; i < std::abs(step.moves); ++i) step.moves < 0 ? list_->navPrevBtnTapped() : list_->navNextBtnTapped();
        screen::settle();
        EXPECT_EQ(title(), step.title);
        EXPECT_EQ(rows(), step.rows);
        EXPECT_EQ(list_->navNextBtn_->isEnabled(), step.nextEnabled);
    }
    // The walk ends in December 2023, so the header now covers 2023 with its single two-mile trip.
    EXPECT_EQ(list_->navDistanceLabel_->text(), "2.00") << "the year of the date shown";
}

TEST_F(HistoryPeriodTest, PastMidnightTheTabReturnsToTheNewDayMonthAndYear) {
    open();
    list_->didFilterTypeSelected("Day");
    screen::settle();
    // The clock has not moved yet, so coming back to the tab must leave the period as it was; this
    // is the control for the same call after midnight.
    reappear();
    EXPECT_EQ(title(), "31-Dec-2024") << "the current day is not reset";

    // 23:59:30 plus 60 seconds.
    RunLoop::main().advance(60);  // 00:00:30 on New Year's Day
    reappear();
    EXPECT_EQ(title(), "01-Jan-2025");
    // The trip starts at 00:05 while the clock reads 00:00:30. It is listed all the same, because
    // a period is matched by calendar day and not cut off at the present moment.
    EXPECT_EQ(rows(), (std::vector<std::string>{"first of 2025"}));
    EXPECT_FALSE(list_->navNextBtn_->isEnabled());
    EXPECT_EQ(list_->navDistanceLabel_->text(), "2.00");
    EXPECT_EQ(list_->navDeductionLabel_->text(), money(2, localTime(2025, 1, 1, 0, 5)));

    // The Day filter survived the reset, so one step back lands on 31 December and Next becomes
    // available again.
    list_->navPrevBtnTapped();
    screen::settle();
    EXPECT_EQ(rows(), (std::vector<std::string>{"late on the 31st"}));
    EXPECT_TRUE(list_->navNextBtn_->isEnabled());
}

TEST_F(HistoryPeriodTest, APeriodWithoutTripsShowsTheNoTripsLabelInsteadOfTheTable) {
    // March 2025 is empty although the year has a trip on 1 January, so this also shows that the
    // list follows the month and not the year.
    setNow(localTime(2025, 3, 10, 12));
    open();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(list_->noTripsLoggedLabel_->isHidden());
    EXPECT_TRUE(list_->tableView_->isHidden());
    screen::render("empty");
}

TEST_F(HistoryPeriodTest, SortsReorderThePeriodAndAReloadKeepsTheOrder) {
    setNow(localTime(2024, 12, 31, 23, 59, 30));
    // Dated between the two other December trips, so by date it would stand second. At 40000
    // metres against two miles each for the others, only the distance sort brings it to the top.
    auto longTrip = savedTrip(localTime(2024, 12, 10, 9), "Airport");
    longTrip->tData_->meters_ = dec("40000");
    // savedTrip has already written the trip, so the changed distance reaches the list only
    // through this update.
    repo_->update(longTrip);
    open();
    list_->didSortTypeSelected("Distance");
    screen::settle();
    EXPECT_EQ(rows().front(), "Airport");
    list_->reloadTableData();
    screen::settle();
    EXPECT_EQ(rows().front(), "Airport");
    // The two December trips of the fixture and the one added here: sorting must neither drop nor
    // repeat a row.
    EXPECT_EQ(list_->tableView_->numberOfRowsInSection(0), 3);
}

// --- Swipes --------------------------------------------------------------------

TEST_F(HistoryTest, ASwipeClassifiesTheRowsTripAndStoresIt) {
    setNow(localTime(2024, 3, 15, 12));
    auto trip = savedTrip(localTime(2024, 3, 14, 9), "Client visit");
    open();
    // Clears events logged so far, so that the last event read after each swipe comes from that
    // swipe.
    FIRAnalytics::resetForTesting();

    // The fraction is the drag's share of the row's width, negative to the left. Direction and
    // length together choose the type: a longer drag the same way gives a different one.
    struct Case {
        CGFloat fraction;
        const char* type;
        const char* event;
    };
    // The trip starts out as Business and no two neighbours in this table share a type, so each
    // swipe makes a real change that cannot be mistaken for the previous result.
    const Case cases[] = {{-0.7, "Charity", "history)charity"},
                          {0.3, "Business", "history_business"},
                          {-0.3, "Medical", "history_medical"},
                          {0.65, "Personal", "history_personal"}};
    // Baseline for the classification records. It is raised by one per completed swipe below, so a
    // swipe that stores nothing or stores twice fails in its own pass.
    std::size_t records = rowsOf(r::LocationCategoryRecord);
    {
        // A finger held far to the left shows what letting go will do.
        auto row = cell(0);
        // Relies on the swipe's recognizer being the last one on the row; the cast and the
        // assertion stop the test if another kind of recognizer takes that place.
        auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(row->gestureRecognizers().back());
        ASSERT_TRUE(pan);
        // The recognizer is driven by hand, since a complete touch would lift the finger and
        // classify the trip before the strip could be looked at.
        pan->setTranslation(CGPointMake(-0.7 * row->bounds().size.width, 0), nullptr);
        pan->fire(UIGestureRecognizerStateChanged, nullptr);
        EXPECT_FALSE(row->swipeBackground()->isHidden());
        EXPECT_TRUE(screen::label(row->swipeBackground(), "Charity"));
        screen::render("swipe");
        // Cancelled instead of ended: the strip must disappear without a record being written.
        pan->fire(UIGestureRecognizerStateCancelled, nullptr);
        EXPECT_TRUE(row->swipeBackground()->isHidden());
        EXPECT_EQ(rowsOf(r::LocationCategoryRecord), records) << "nothing happens before the finger lifts";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto row = cell(0);
        ASSERT_TRUE(row);
        // The touch driver works in window coordinates, so the row's bounds are converted first.
        // This is repeated in each pass because the cell is fetched anew after the previous swipe.
        const CGRect frame = row->convertRect(row->bounds(), window());
        // Starts in the middle of the row and moves by the full fraction. For -0.7 that ends at
        // 0.5 - 0.7 = -0.2 widths, left of the row, so the distance dragged has to count and not
        // where the finger ends.
        ASSERT_TRUE(UITouchDriver::pan(window(), CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + 60),
                                       CGPointMake(c.fraction * frame.size.width, 0)));
        screen::settle();
        // Fetched again from the repository, because the trip object held by the test would not
        // prove that anything was stored.
        auto stored = repo_->get(trip->tData_->t_id_);
        EXPECT_EQ(stored->tData_->mileageRate_, c.type);
        EXPECT_EQ(stored->tData_->tripName_, "") << "a swipe clears the purpose";
        // A swipe also makes its type the default type in the settings, so it reaches beyond the
        // one trip.
        EXPECT_EQ(AppSettingManager::getDefaultMileageaType(), c.type);
        EXPECT_EQ(FIRAnalytics::loggedEventNames().back(), c.event);
        EXPECT_EQ(rowsOf(r::LocationCategoryRecord), ++records);
        // With the purpose cleared the button falls back to the type; a trip that has a purpose
        // shows that instead.
        EXPECT_EQ(cell(0)->categoryBtn_->titleForState(UIControlStateNormal), c.type);
        EXPECT_EQ(cell(0)->contentView()->transform().tx, 0) << "the row slides back";
        // The type prices the trip: the year's deduction above the list follows at once.
        EXPECT_EQ(list_->navDeductionLabel_->text(),
                  stringWithFormat("$ %0.2f", HistoryYearTotals::ofYear(localTime(2024, 3, 15, 12)).deduction));
    }
    // A short or upright drag classifies nothing.
    auto row = cell(0);
    const CGRect frame = row->convertRect(row->bounds(), window());
    // 40 points sideways is too short to count.
    UITouchDriver::pan(window(), CGPointMake(frame.origin.x + 100, frame.origin.y + 60), CGPointMake(40, 0));
    // Long enough sideways at 200 points, but 400 down makes it an upright drag, which belongs to
    // the list's scrolling.
    UITouchDriver::pan(window(), CGPointMake(frame.origin.x + 100, frame.origin.y + 60), CGPointMake(200, 400));
    screen::settle();
    EXPECT_EQ(rowsOf(r::LocationCategoryRecord), records);
}

// What a swipe will do is drawn in the strip's own ink: the type's icon
// stands out from every type's colour as its name does.
TEST_F(HistoryTest, ASwipesIconStandsOutFromItsStrip) {
    setNow(localTime(2024, 3, 15, 12));
    savedTrip(localTime(2024, 3, 14, 9), "Client visit");
    open();
    // The same two lengths in both directions as in the classification test, so the strips of all
    // four types are measured.
    for (CGFloat fraction : {0.3, 0.65, -0.3, -0.7}) {
        SCOPED_TRACE(fraction);
        auto row = cell(0);
        ASSERT_TRUE(row);
        auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(row->gestureRecognizers().back());
        ASSERT_TRUE(pan);
        pan->setTranslation(CGPointMake(fraction * row->bounds().size.width, 0), nullptr);
        pan->fire(UIGestureRecognizerStateChanged, nullptr);
        auto icons = screen::findAll<UIImageView>(row->swipeBackground());
        // The measurement needs exactly one icon: a second image in the strip would make it
        // unclear which box to scan.
        ASSERT_EQ(icons.size(), 1u);
        // Rendered at scale 1, so a point in window coordinates is also a pixel index in the
        // image; another scale would make the box below miss the icon.
        auto shown = ViewRenderer::renderScreenToImage(1);
        ASSERT_TRUE(shown);
        const CGRect box = icons[0]->convertRect(icons[0]->bounds(), nullptr);
        // Two pixels inside the icon's box, taken as the strip's own colour. This needs an icon
        // whose drawing leaves that corner empty; if it did not, ink and ground would be swapped.
        const RGBA8 strip = shown->pixelAt(static_cast<int>(box.origin.x) + 2, static_cast<int>(box.origin.y) + 2);
        // Relative luminance, and the contrast of two colours as the web's accessibility rules count it.
        auto luminance = [](const RGBA8& c) {
            // Undoes the gamma curve of a 0 to 255 channel, because luminance can be summed only
            // over linear values.
            auto linear = [](int v) {
                const double s = v / 255.0;
                return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
        };
        const double ground = luminance(strip);
        long ink = 0;
        // Scans the whole box with its right and bottom edges excluded, so the pixels just outside
        // it are not counted.
        for (int y = static_cast<int>(box.origin.y); y < static_cast<int>(CGRectGetMaxY(box)); ++y)
            for (int x = static_cast<int>(box.origin.x); x < static_cast<int>(CGRectGetMaxX(box)); ++x) {
                const double l = luminance(shown->pixelAt(x, y));
                // The comparison adds 1 or 0 to the count. Taking the larger luminance over the
                // smaller makes the ratio at least 1, whether the icon is lighter or darker than
                // the strip. A pixel of the strip's own colour gives 1.0 and is left out; white on
                // black would give 1.05 / 0.05 = 21.
                ink += (std::max(l, ground) + 0.05) / (std::min(l, ground) + 0.05) >= 1.5;
            }
        // A minimum area and not a single pixel, so that a few stray edge pixels do not pass for a
        // visible icon.
        EXPECT_GT(ink, 60) << "the icon's pixels stand out from the strip";
        screen::render(std::to_string(static_cast<int>(fraction * 100)));
        // Puts the row back without classifying it, so the next fraction starts from a row at
        // rest.
        pan->fire(UIGestureRecognizerStateCancelled, nullptr);
    }
}

// The mouse in the window: the row follows the pointer while the button is
// down and the swipe completes when it is let go; an upright drag is the list's.
TEST_F(HistoryTest, AMouseDragSwipesTheRowAsAFingerDoes) {
    setNow(localTime(2024, 3, 15, 12));
    auto trip = savedTrip(localTime(2024, 3, 14, 9), "Client visit");
    open();
    const std::size_t records = rowsOf(r::LocationCategoryRecord);
    auto row = cell(0);
    ASSERT_TRUE(row);
    const CGRect frame = row->convertRect(row->bounds(), nullptr);
    // All three drags start here. That works only because the row slides back and stays first in
    // the list after each of them.
    const CGPoint start = CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + 60);
    const CGFloat width = frame.size.width;

    PointerTouchInterpreter pointer;
    pointer.began(start);
    // The first move is clearly sideways, 0.15 of the width against 3 points down, so the drag is
    // the row's before the longer move follows. The few points down imitate an unsteady hand.
    pointer.moved(CGPointMake(start.x + 0.15 * width, start.y + 3));
    pointer.moved(CGPointMake(start.x + 0.3 * width, start.y + 5));
    // Read while the button is still down, without settling, since the row has to follow the
    // pointer directly and not through an animation.
    EXPECT_NEAR(row->contentView()->transform().tx, 0.3 * width, 0.5) << "the row follows the pointer";
    EXPECT_TRUE(screen::label(row->swipeBackground(), "Business"));
    EXPECT_EQ(rowsOf(r::LocationCategoryRecord), records) << "nothing happens before the button is let go";
    screen::render("half swiped");
    pointer.ended(CGPointMake(start.x + 0.3 * width, start.y + 5));
    screen::settle();
    EXPECT_EQ(repo_->get(trip->tData_->t_id_)->tData_->mileageRate_, "Business");
    EXPECT_EQ(rowsOf(r::LocationCategoryRecord), records + 1);
    EXPECT_EQ(cell(0)->contentView()->transform().tx, 0) << "the row slides back";

    pointer.began(start);
    // A single jump with no move in between must be recognised as a swipe as well; 0.4 to the left
    // falls in the range of Medical.
    pointer.moved(CGPointMake(start.x - 0.4 * width, start.y));
    pointer.ended(CGPointMake(start.x - 0.4 * width, start.y));
    screen::settle();
    EXPECT_EQ(repo_->get(trip->tData_->t_id_)->tData_->mileageRate_, "Medical");

    pointer.began(start);
    // 20 points across against 150 down, so the list wins the drag and the row must not shift even
    // during it.
    pointer.moved(CGPointMake(start.x + 20, start.y + 150));
    EXPECT_EQ(cell(0)->contentView()->transform().tx, 0) << "an upright drag leaves the row in place";
    EXPECT_TRUE(list_->tableView_->isDragging()) << "the list takes it";
    pointer.ended(CGPointMake(start.x + 20, start.y + 150));
    screen::settle();
    // Two records for the two swipes and none for the upright drag.
    EXPECT_EQ(rowsOf(r::LocationCategoryRecord), records + 2);
}

TEST_F(HistoryTest, TheRecordedTripShowsPendingAndTheMarksFollowItsExpenses) {
    setNow(localTime(2024, 3, 15, 12));
    // No purpose and no expenses: its button must show the type, and its expense mark stays
    // hidden.
    auto plain = newTrip(localTime(2024, 3, 14, 9), "");
    plain->originPlaceData_ = place("12 Elm", "40.71", "-74.0");
    plain->destinationPlaceData_ = place("400 Market", "40.75", "-73.98");
    repo_->save(plain);
    auto withReceipt = newTrip(localTime(2024, 3, 13, 9), "Lunch meeting", "Medical");
    // The total and the expense list are both set by hand here, as nothing in the test derives one
    // from the other. The image name in the expense is what calls for the receipt mark beside the
    // expense mark.
    withReceipt->tData_->totalExpense_ = Decimal(12);
    withReceipt->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
    withReceipt->consolidatedExpenseList_->insertExpenseList_ = {expense("Toll", localTime(2024, 3, 13, 9), 12, "r.png")};
    repo_->save(withReceipt);
    auto recorded = savedTrip(localTime(2024, 3, 15, 11), "Now");
    // Being the auto-tracked trip is what turns the row into the pending one; the trip itself is
    // stored like any other.
    AppCentral::instance().setAutoTrackedTrip(recorded);
    open();
    ASSERT_EQ(rows(), (std::vector<std::string>{"Now", "", "Lunch meeting"}));
    EXPECT_EQ(cell(0)->categoryBtn_->titleForState(UIControlStateNormal), "Pending...");
    EXPECT_FALSE(cell(0)->inProgressView_->isHidden());
    EXPECT_EQ(cell(1)->categoryBtn_->titleForState(UIControlStateNormal), "Business");
    EXPECT_TRUE(cell(1)->expenseView_->isHidden());
    // The trip's type is Medical, but its purpose takes precedence on the button.
    EXPECT_EQ(cell(2)->categoryBtn_->titleForState(UIControlStateNormal), "Lunch meeting");
    EXPECT_FALSE(cell(2)->expenseView_->isHidden());
    EXPECT_FALSE(cell(2)->imageReceiptView_->isHidden());
    screen::render();
}

// The card names the trip's vehicle with its type's icon. A trip without one
// (saved when no vehicle was stored: the editor's Vehicle row is empty) and a
// vehicle without a name read "My Car" with the first type's icon.
TEST_F(HistoryTest, TheCardNamesTheTripsVehicleAndMyCarForATripWithout) {
    setNow(localTime(2024, 3, 15, 12));
    struct Case {
        const char* trip;
        std::shared_ptr<VehicleData> vehicle;
        const char* shown;
        const char* icon;
    };
    auto unnamed = storedVehicle("");
    auto van = storedVehicle("Van");
    van->vehicle_icon_index_ = 4;
    // The icon index was changed after the vehicle had been stored, so it has to be written back
    // for the store to hold it.
    VehicleDataTable().update(van);
    const std::vector<Case> cases = {
        {"none", nullptr, "My Car", "h_sedan"},
        {"the editor's empty vehicle", std::make_shared<VehicleData>(), "My Car", "h_sedan"},
        {"named", van, "Van", "h_pickup_truck"},
        {"unnamed", unnamed, "My Car", "h_sedan"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each trip starts an hour before the previous one (9:00, 8:00, 7:00, 6:00), so the
        // newest-first list has the same order as the cases and row i belongs to case i.
        auto trip = newTrip(localTime(2024, 3, 14, 9).dateByAddingTimeInterval(-3600.0 * double(i)), cases[i].trip);
        trip->vehicleData_ = cases[i].vehicle;
        repo_->save(trip);
    }
    open();
    // An assertion and not an expectation, because the loop below indexes rows by case number.
    ASSERT_EQ(rows().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].trip);
        ASSERT_EQ(rows()[i], cases[i].trip);
        EXPECT_EQ(cell(long(i))->vehicleLabel_->text(), cases[i].shown);
        auto icon = cell(long(i))->vehicleBtn_->imageForState(UIControlStateNormal);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->resourceName(), cases[i].icon);
    }
    screen::render();
}

// --- Popups ----------------------------------------------------------------------

// Each row popup, opened on a trip; a new trip then takes the top row before
// the popup answers. The answer must go to the trip the popup was opened for.
TEST_F(HistoryTest, EachPopupChangesTheTripItWasOpenedForEvenWhenANewTripTakesItsRow) {
    setNow(localTime(2024, 3, 15, 12));
    auto van = storedVehicle("Van");
    // Splits a popup's life in three, so that the new trip can arrive between opening and
    // answering. The check receives both trips freshly read from the store.
    struct Case {
        const char* name;
        std::function<void(SwipeTableViewCell&)> open;
        std::function<void()> answer;
        std::function<void(const TripDataEx& changed, const TripDataEx& untouched)> check;
    };
    // Earlier than either trip's own start and still in March, so an equal start date can come
    // only from the popup's answer.
    const NSDate moved = localTime(2024, 3, 2, 7, 30);
    const Case cases[] = {
        {"type", [](SwipeTableViewCell& c) { screen::tap(c.categoryBtn_); },
         [] {
             auto popup = screen::onScreen<MileageRateView>().at(0);
             popup->iconBtnTapped(2);
             popup->saveButtonTapped();
         },
         [](const TripDataEx& changed, const TripDataEx& untouched) {
             EXPECT_EQ(changed.tData_->mileageRate_, "Medical");
             EXPECT_EQ(untouched.tData_->mileageRate_, "Business");
         }},
        {"date", [](SwipeTableViewCell& c) { screen::tap(c.dateBtn_); },
         [moved] {
             auto popup = screen::onScreen<ZVDateSelectionView>().at(0);
             popup->setDate(moved);
             popup->saveButtonTapped();
         },
         [moved](const TripDataEx& changed, const TripDataEx& untouched) {
             EXPECT_EQ(changed.tData_->startDate_, moved);
             EXPECT_NE(untouched.tData_->startDate_, moved);
         }},
        {"vehicle", [](SwipeTableViewCell& c) { screen::tap(c.vehicleBtn_); },
         [] {
             auto popup = screen::onScreen<HistoryVehicleListView>().at(0);
             // Row 0 holds the van stored at the start of the test.
             popup->didSelectRowAtIndexPath(popup->tableView_, NSIndexPath::indexPathForRow(0, 0));
             popup->doneButtonTapped();
         },
         [this, van](const TripDataEx& changed, const TripDataEx& untouched) {
             EXPECT_EQ(repo_->getVehicleData(changed.tData_->t_id_)->v_id_, van->v_id_);
             EXPECT_EQ(repo_->getVehicleData(untouched.tData_->t_id_), nullptr);
         }},
    };
    // Doubles as a first-pass flag and as the minute of the arriving trip, giving 11:01, 11:02 and
    // 11:03.
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Trips left from the previous popup would sit above or beside the old one, and row 0 has
        // to be the trip the popup opens for.
        for (const auto& trip : repo_->getAll()) repo_->remove(trip);
        auto old = savedTrip(localTime(2024, 3, 14, 9), "Old");
        open();
        auto row = cell(0);
        ASSERT_TRUE(row);
        c.open(*row);
        if (minute == 0) screen::render("type-popup");
        // Starts on the 15th, a day after the old trip, so it enters at row 0 and pushes the old
        // trip to row 1. A popup that remembered only its row number would now change the wrong
        // trip.
        auto arrived = newTripArrives(localTime(2024, 3, 15, 11, ++minute), "New");
        ASSERT_EQ(rows().front(), "New") << "the new trip now holds the popup's row";
        c.answer();
        screen::settle();
        c.check(*repo_->get(old->tData_->t_id_), *repo_->get(arrived->tData_->t_id_));
        // Removes this pass's list so that the next open() starts with a screen of its own.
        nav()->popViewControllerAnimated(false);
        screen::settle();
    }
}

TEST_F(HistoryTest, AVehicleGoesToTheRecordedTripOnlyWhenItIsThatTrip) {
    setNow(localTime(2024, 3, 15, 12));
    auto stale = newTrip(localTime(2024, 3, 14, 9), "Left in progress");
    // Marked as in progress in the store, yet not the trip being tracked. The status alone must
    // not be taken as a sign that a trip is the recorded one.
    stale->tData_->statusType_ = "Inprogress";
    repo_->save(stale);
    auto recorded = savedTrip(localTime(2024, 3, 15, 11), "Recorded");
    AppCentral::instance().setAutoTrackedTrip(recorded);
    auto van = storedVehicle("Van");
    open();
    ASSERT_EQ(rows(), (std::vector<std::string>{"Recorded", "Left in progress"}));

    screen::tap(cell(1)->vehicleBtn_);
    auto popup = screen::onScreen<HistoryVehicleListView>().at(0);
    popup->didSelectRowAtIndexPath(popup->tableView_, NSIndexPath::indexPathForRow(0, 0));
    popup->doneButtonTapped();
    screen::settle();
    // Looks at the object handed to AppCentral and not at the store, since that live object is
    // what the recorder works with.
    EXPECT_EQ(recorded->vehicleData_, nullptr) << "a stale in-progress trip lends the recorder nothing";
    EXPECT_EQ(repo_->getVehicleData(stale->tData_->t_id_)->v_id_, van->v_id_);

    screen::tap(cell(0)->vehicleBtn_);
    popup = screen::onScreen<HistoryVehicleListView>().at(0);
    popup->didSelectRowAtIndexPath(popup->tableView_, NSIndexPath::indexPathForRow(0, 0));
    popup->doneButtonTapped();
    screen::settle();
    // Choosing a vehicle on the recorded trip's own row must update the live object too; the
    // assertion guards the dereference on the next line.
    ASSERT_TRUE(recorded->vehicleData_);
    EXPECT_EQ(recorded->vehicleData_->v_id_, van->v_id_);
}

// --- Deleting and opening ------------------------------------------------------------

TEST_F(HistoryTest, TheRecordedTripsRowCannotBeDeletedAndAnotherTripGoesWithAllItsRows) {
    setNow(localTime(2024, 3, 15, 12));
    auto other = newTrip(localTime(2024, 3, 14, 9), "");
    other->originPlaceData_ = place("Home", "40.7", "-74.0");
    other->destinationPlaceData_ = place("Office", "40.8", "-73.9");
    other->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
    // Returns the path of the stored image, kept to check the file itself later. The expense below
    // refers to it by the same file name.
    const auto receipt = storeReceipt("receipt.png");
    other->consolidatedExpenseList_->insertExpenseList_ = {expense("Toll", localTime(2024, 3, 14, 9), 3, "receipt.png")};
    repo_->save(other);
    storeRoute(other->tData_->t_id_, {40.7, 40.75, 40.8}, localTime(2024, 3, 14, 9));
    auto recorded = savedTrip(localTime(2024, 3, 15, 11), "Recorded");
    AppCentral::instance().setAutoTrackedTrip(recorded);
    open();
    const std::size_t tripsBefore = rowsOf(r::TripDataRecord);

    // The recorded trip is the newer of the two and so sits in row 0. Its alert merely informs,
    // and acknowledging it must leave the trip count unchanged.
    screen::tap(cell(0)->deleteBtn_);
    auto alert = std::dynamic_pointer_cast<UIAlertController>(list_->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "This trip is being recorded. Stop the recording before you remove it.");
    UITouchDriver::tapAlertAction(alert, "OK");
    screen::settle();
    EXPECT_EQ(rowsOf(r::TripDataRecord), tripsBefore);
    EXPECT_EQ(rowsOf(r::LiveTripRecord, "t_id", recorded->tData_->t_id_), 2u) << "its tracking rows stay";

    // The refused deletion left the order as it was, so the other trip is still in row 1.
    screen::tap(cell(1)->deleteBtn_);
    alert = std::dynamic_pointer_cast<UIAlertController>(list_->presentedViewController());
    ASSERT_TRUE(alert);
    // This trip has no purpose, so the question cannot name it; with a purpose the name is quoted,
    // as the search test shows.
    EXPECT_EQ(alert->message(), "Do you want to remove this trip?");
    UITouchDriver::tapAlertAction(alert, "Delete");
    screen::settle();
    const std::string id = other->tData_->t_id_;
    EXPECT_EQ(rows(), (std::vector<std::string>{"Recorded"}));
    EXPECT_EQ(rowsOf(r::TripDataRecord, "t_id", id), 0u);
    EXPECT_EQ(rowsOf(r::ExpenseDataRecord, "trip_id", id), 0u);
    EXPECT_EQ(rowsOf(r::TripRouteRecord, "t_id", id), 0u);
    // Counted without a filter: the two places belonged to the deleted trip, so none may remain in
    // the whole table.
    EXPECT_EQ(rowsOf(r::PlaceDataRecord), 0u);
    EXPECT_FALSE(std::filesystem::exists(receipt));
}

TEST_F(HistoryTest, ATappedRowOpensItsTripAndTheEditorsAnswerReplacesThatTrip) {
    setNow(localTime(2024, 3, 15, 12));
    auto trip = savedTrip(localTime(2024, 3, 14, 9), "Before");
    std::shared_ptr<TripDataEx> opened;
    // Built by hand and not through open(), so that the opener is in place before the list is
    // pushed. The opener writes to a local by reference, so it must not be called once the test
    // has returned.
    auto list = std::make_shared<HistoryViewController>();
    list->setTripOpener([&opened](const auto& t, const auto&) { opened = t; });
    list_ = list;
    push(list);
    ASSERT_TRUE(UITouchDriver::tapRow(list->tableView_, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->tData_->t_id_, trip->tData_->t_id_);

    // The newer trip takes row 0 while the editor is open, so the answer has to find its trip by
    // id and not by the row that was tapped.
    newTripArrives(localTime(2024, 3, 15, 11), "Newer");
    auto edited = repo_->get(trip->tData_->t_id_);
    edited->tData_->tripName_ = "After";
    // The test does not save the edited trip itself, so the new name found in the store below must
    // have been written by this call.
    list->didTripUpdated(edited);
    screen::settle();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Newer", "After"}));
    EXPECT_EQ(repo_->get(trip->tData_->t_id_)->tData_->tripName_, "After");
}

}  // namespace

namespace {

// --- Search ----------------------------------------------------------------------

TEST_F(HistoryTest, SearchMatchesTypesAndPurposesByTheirStartAndTheRestAnywhere) {
    setNow(localTime(2024, 3, 15, 12));
    // One trip carries a distinct word in each searchable part, so every query that finds it
    // points to a single field. The two Medical trips match by type alone and show that a search
    // can return several rows in list order.
    auto withParts = newTrip(localTime(2024, 3, 14, 9), "Warehouse run", "Business");
    withParts->tData_->notes_ = "Bring the ladder";
    withParts->originPlaceData_ = place("Dock", "40.7", "-74.0");
    withParts->vehicleData_ = storedVehicle("Blue van");
    repo_->save(withParts);
    savedTrip(localTime(2024, 3, 13, 9), "Dentist", "Medical");
    savedTrip(localTime(2024, 3, 12, 9), "Clinic", "Medical");
    open();
    list_->tableView_->setContentOffset(CGPointZero);  // the search bar pulled into view
    ASSERT_TRUE(UITextInputDriver::beginEditing(list_->searchBar_->searchTextField()));
    ASSERT_TRUE(list_->isSearchBarActive_);

    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    // The address is searched as a phrase with its space and regardless of case: place() adds the
    // word Street to the name it is given, so "dock street" finds the dock.
    const Case cases[] = {
        {"med", {"Dentist", "Clinic"}},          // a type by its start
        {"house", {}},                           // inside a purpose, not at its start
        {"ware", {"Warehouse run"}},             // a purpose by its start
        {"LADDER", {"Warehouse run"}},           // notes, any case
        {"blue", {"Warehouse run"}},             // the vehicle's name
        {"dock street", {"Warehouse run"}},      // an address
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Empties the field so that each case is searched on its own text and not on the one
        // before it.
        list_->searchBar_->searchTextField()->setText("");
        screen::type(list_->searchBar_->searchTextField(), c.text);
        EXPECT_EQ(rows(), c.rows);
        // Compares the table's own row count with the result as well, to catch a table that was
        // not reloaded after the search.
        EXPECT_EQ(list_->tableView_->numberOfRowsInSection(0), static_cast<long>(c.rows.size()));
        EXPECT_EQ(list_->noResultsLabel_->isHidden(), !c.rows.empty()) << "a search matching nothing says so";
        if (c.rows.empty()) screen::render("no results");
    }

    // A row action in search mode acts on the match shown in that row.
    list_->searchBar_->searchTextField()->setText("");
    screen::type(list_->searchBar_->searchTextField(), "Clinic");
    ASSERT_EQ(rows(), (std::vector<std::string>{"Clinic"}));
    // In the full list row 0 is the warehouse trip, so looking the row up in the wrong list would
    // delete that one instead of the clinic.
    screen::tap(cell(0)->deleteBtn_);
    auto alert = std::dynamic_pointer_cast<UIAlertController>(list_->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Do you want to remove the trip 'Clinic'?");
    UITouchDriver::tapAlertAction(alert, "Delete");
    screen::settle();
    EXPECT_EQ(namesOf(repo_->getAll()), (std::vector<std::string>{"Warehouse run", "Dentist"}));

    // Brings up the no-results state first, so that leaving the search has something to undo: the
    // rows, the text and the label.
    screen::type(list_->searchBar_->searchTextField(), "zzz");
    ASSERT_FALSE(list_->noResultsLabel_->isHidden());
    list_->searchBarCancelButtonClicked(list_->searchBar_);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Warehouse run", "Dentist"}));
    EXPECT_EQ(list_->searchBar_->text(), "") << "leaving the search empties its box";
    EXPECT_TRUE(list_->noResultsLabel_->isHidden());
}

// --- The bar's drop-downs and the back-fill -------------------------------------------

TEST_F(HistoryTest, TheDropDownsChangeThePeriodAndTheOrder) {
    setNow(localTime(2024, 3, 15, 12));
    savedTrip(localTime(2024, 3, 14, 9), "Short");
    // January is outside the month shown at first, so the trip appears only after the switch to
    // Year. It is older but longer, which makes date order and distance order opposites.
    auto longer = newTrip(localTime(2024, 1, 10, 9), "Long");
    longer->tData_->meters_ = dec("50000");
    repo_->save(longer);
    open();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Short"}));

    screen::tap(list_->navDateBtn_);
    auto filter = screen::onScreen<HistoryFilterView>().at(0);
    screen::render("filter");
    screen::tap(filter->textLabels().at(2));  // "Year"
    EXPECT_EQ(title(), "2024");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Short", "Long"}));

    list_->reorderButtonTapped();
    screen::settle();
    auto sort = screen::onScreen<ZVHistorySortView>().at(0);
    // The heading counts among the texts but not among the tappable labels, which is why index 2
    // below is Distance and not Purpose.
    EXPECT_EQ(screen::texts(sort), (std::vector<std::string>{"Sort by", "Date", "Purpose", "Distance"}));
    screen::render("sort");
    screen::tap(sort->textLabels().at(2));  // "Distance"
    EXPECT_EQ(list_->sortType_, "Distance");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Long", "Short"}));
    EXPECT_TRUE(screen::onScreen<ZVHistorySortView>().empty()) << "the drop-down closes";
    screen::render("year-by-distance");
}

TEST_F(HistoryTest, TheFirstAndEveryTwelfthTripUpdateAfterThatFillInAddresses) {
    setNow(localTime(2024, 3, 15, 12));
    open();
    // Capture starts after open(), so what is logged while opening does not enter the count.
    SystemLog::startCapture();
    for (int i = 0; i < 25; ++i) NSNotificationCenter::defaultCenter().postNotificationName(kUpdateTripNotification);
    SystemLog::stopCapture();
    std::vector<std::string> counted;
    for (const auto& line : SystemLog::captured())
        if (line.rfind("Update address counter", 0) == 0) counted.push_back(line);
    // Of 25 notifications three fill in and log no counter. The 2nd to the 12th log 2 to 12, which
    // is 11 lines, and the 14th to the 24th log the same again, so 22 remain. The first and last
    // lines checked below confirm that the count starts over after each fill-in.
    ASSERT_EQ(counted.size(), 22u) << "the 1st, 13th and 25th fill in, the others only count";
    EXPECT_EQ(counted.front(), "Update address counter 2");
    EXPECT_EQ(counted.back(), "Update address counter 12");
}

}  // namespace
