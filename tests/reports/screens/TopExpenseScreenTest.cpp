/*
 * Checks how a trip's expenses reach the screen as a pie, ranked rows, trip cards and a trip
 * picker, and how edits travel back to the store. Most tests store trips first, show a screen or
 * view on them, drive it by touches or direct calls, and let time pass with settle() before
 * looking at the result. The store has to be filled before a view is shown, since the view works
 * from what was read then. Where an edit is involved, both the displayed rows and the tables are
 * checked, so a view that drifts from the store is noticed.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Container.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImagePickerController.h"
#include "shell/media/FullSizeImage.h"
#include "shell/media/ImageUtils.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIScreen.h"
#include "reports/screens/TickRow.h"
#include "shell/controls/MileConstants.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UITextField.h"
#include "catalog/screens/ExpenseDetailsView.h"
#include "reports/screens/CustomMinimalTableViewCell.h"
#include "shell/controls/MileageTypeColors.h"
#include "reports/screens/ReportExpenseViewController.h"
#include "reports/screens/SummaryScreens.h"
#include "reports/screens/TopExpenseView.h"
#include "reports/screens/TripListView.h"
#include "store/AppCentral.h"
#include "store/AppSettingManager.h"
#include "store/repository/TripDataDBInterface.h"
#include "tests/reports/screens/ReportScreenFixture.h"

namespace {

// The helpers form a chain: tripWithExpenses() fills the store, aggregate() reads the expenses
// back by trip id, show() puts a view on the result and rowTexts() reads what its rows display.
// The expected texts therefore come through the store and not straight from the input.
class TopExpenseScreenTest : public ReportScreenTest {
protected:
    // A trip with expenses of these amounts (categories "C<i>"), its stored total set.
    std::shared_ptr<TripData> tripWithExpenses(NSDate start, const std::string& type,
                                               const std::vector<const char*>& amounts) {
        // 16093.44 metres are 10 miles at 1609.344 metres a mile, which keeps distances and
        // deductions easy to work out by hand.
        auto trip = addTrip(start, type, "16093.44", "1 Elm St", "9 Oak Rd");
        Decimal total;
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            // The expenses lie one minute apart in input order, and the category carries the input
            // index. A test can thus tell where a sorted row came from: the second amount is "C1"
            // wherever it ends up.
            addExpense(*trip, start.dateByAddingTimeInterval(60.0 * static_cast<double>(i)),
                       "C" + std::to_string(i), amounts[i]);
            total += dec(amounts[i]);
        }
        // The total is summed here and stored with the trip, so a test that edits an expense
        // starts from a total that agrees with the rows: 10, 20 and 30 give 60.
        trip->totalExpense_ = total;
        return TripDataTable().update(trip);
    }
    // The aggregate keeps the trip pointer it is given, while the expenses are read from the table
    // at this moment. A change made through tData_ reaches the caller's trip object too, and
    // expenses stored later are missing until a new aggregate is built.
    static std::shared_ptr<TripDataEx> aggregate(const std::shared_ptr<TripData>& trip) {
        auto ex = std::make_shared<TripDataEx>();
        ex->tData_ = trip;
        ex->expenseDataList_ = ExpenseDataTable().getList(trip->t_id_);
        return ex;
    }
    // The view in the window, as its pop-up hosts it.
    std::shared_ptr<TopExpenseView> show(const std::shared_ptr<TripData>& trip) {
        // The view joins the window before it is refreshed. The two seconds of settle() also cover
        // the chart's ring, which the pie test expects to be fully in after 1.6 seconds.
        auto view = TopExpenseView::create(CGRectMake(0, 100, 390, 700), aggregate(trip));
        window_->addSubview(view);
        view->refreshView();
        settle();
        return view;
    }
    // Collects one column of the table from top to bottom. The tag has to belong to a UILabel in
    // the cell's content view, because the result of the cast is used at once.
    static std::vector<std::string> rowTexts(const std::shared_ptr<TopExpenseView>& view, long tag) {
        std::vector<std::string> texts;
        for (long row = 0; row < view->tableView->numberOfRowsInSection(0); ++row) {
            auto cell = view->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
            texts.push_back(std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(tag))->text());
        }
        return texts;
    }
};

// Runs the chart alone, without a trip or a store, so the slice counts depend on nothing but the
// numbers passed in.
TEST_F(TopExpenseScreenTest, ThePieIsDrawnWithZeroOneAndManySlices) {
    struct Case {
        const char* name;
        std::vector<double> slices;
        std::size_t drawn;
    };
    // "zero" passes no slices, while "no positive amount" passes two that are 0. Both must end
    // with nothing drawn, so the expected count is not simply the length of the input.
    const Case cases[] = {{"zero", {}, 0}, {"one", {42}, 1}, {"many", {9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1}, 11},
                          {"no positive amount", {0, 0}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = PieChartView::create(CGRectMake(0, 120, 390, 220));
        chart->setBackgroundColor(UIColor::whiteColor());
        window_->addSubview(chart);
        chart->setSlices(c.slices);
        chart->reloadData();
        // This has to be read before time passes: the ring is still transparent right after
        // reloadData() and opaque 0.6 + 1.0 seconds later. Without this check, a ring that was
        // there from the start would pass as well.
        EXPECT_EQ(chart->ringCircle_->alpha(), 0) << "the ring waits";
        settle(0.6);
        settle(1.0);
        EXPECT_EQ(chart->ringCircle_->alpha(), 1);
        EXPECT_EQ(chart->pieChart()->slices().size(), c.drawn);
        // Reloading must leave exactly one pie under the chart view, whatever the number of
        // slices.
        EXPECT_EQ(all<PieChart>(chart).size(), 1u);
        EXPECT_FALSE(chart->pieChart()->isUserInteractionEnabled());
        if (c.drawn == 11) {
            // Colours wrap: slice 8 takes the first colour again.
            EXPECT_EQ(*chart->pieChart()->slices()[8].color, *PieChartView::getSliceColors()[0]);
        }
        // The white disc covers the centre in every case.
        auto image = UIImage::imageWithContentsOfFile(render(c.name));
        // A missing picture ends the whole test here and not just this case, since the pixel below
        // is read through the pointer.
        ASSERT_NE(image, nullptr);
        // The picture is addressed in pixels and the views in points. The centre is converted to
        // window coordinates, which is what a null target view means, and then multiplied by the
        // scale: at scale 2 a centre at x = 195 is read at pixel 390.
        const CGFloat scale = UIScreen::mainScreen().scale();
        const CGPoint centre = chart->pieChart()->convertPoint(chart->pieChart()->pieCenter(), nullptr);
        EXPECT_EQ(image->pixelAt(static_cast<int>(centre.x * scale), static_cast<int>(centre.y * scale)),
                  (RGBA8{255, 255, 255, 255}));
        // The chart leaves the window so that the next case is drawn without the previous one in
        // its picture.
        chart->removeFromSuperview();
    }
}

// The pie and the table cut the same list differently. Sorted, the amounts are 110, 90, 60, 33,
// 12, 7.5, 5, 4, 3, 2 and 1: the rows stop after 4, while 3, 2 and 1 still get slices.
TEST_F(TopExpenseScreenTest, ElevenExpensesGiveElevenSlicesAndTheEightLargestRows) {
    auto trip = tripWithExpenses(localTime(2024, 3, 4, 9), "Business",
                                 {"5", "110", "7.5", "60", "1", "2", "33", "4", "12", "90", "3"});
    auto view = show(trip);
    EXPECT_EQ(view->pieChartVc_->pieChart()->slices().size(), 11u);
    EXPECT_EQ(view->tableView->numberOfRowsInSection(0), 8);
    EXPECT_EQ(rowTexts(view, TopExpenseView::kAmountTag),
              (std::vector<std::string>{"$ 110.00", "$ 90.00", "$ 60.00", "$ 33.00", "$ 12.00", "$ 7.50", "$ 5.00",
                                        "$ 4.00"}));
    // 110 is the second amount passed in, index 1, so its category on the first row shows that
    // names move together with their amounts when the list is sorted.
    EXPECT_EQ(rowTexts(view, TopExpenseView::kNameTag).front(), "C1");
    const auto& slices = view->pieChartVc_->slices();
    // Ascending order read from the back is descending order from the front. Equal neighbours
    // would pass too.
    EXPECT_TRUE(std::is_sorted(slices.rbegin(), slices.rend())) << "slices largest first, like the rows";
    // The scrolled height follows the number of rows shown, not the number of expenses: 20 + 220 +
    // 50 × 8 + 30 = 670.
    EXPECT_EQ(view->scrollView->contentSize().height, 20 + 220 + 50 * 8 + 30);
    EXPECT_EQ(view->tripListBtn_->titleForState(UIControlStateNormal), "Business");
    EXPECT_FALSE(view->pieChartVc_->isHidden());
    EXPECT_TRUE(view->noExpenseLbl_->isHidden());
    render();
}

// The label and the chart exclude each other: without expenses the label is visible and the chart
// hidden, the reverse of the test above.
TEST_F(TopExpenseScreenTest, ATripWithoutExpensesSaysSoWithItsType) {
    auto trip = addTrip(localTime(2024, 3, 4, 9), "Medical", "1000");
    auto screen = std::make_shared<TopExpensesViewCtrl>();
    screen->loadViewIfNeeded();
    // The trip is handed over once the view has been loaded and before the screen is pushed, so
    // this also covers a screen that gets its data after loading.
    screen->setTripDataEx(aggregate(trip));
    push(screen);
    auto view = screen->topExpView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(screen->title(), "Expense Break up");
    EXPECT_FALSE(view->noExpenseLbl_->isHidden());
    EXPECT_EQ(view->noExpenseLbl_->text(), "No Expenses tracked for this \"Medical\" trip!");
    EXPECT_TRUE(view->pieChartVc_->isHidden());
    // The type is read from the message alone here; the button that carries it for a trip with
    // expenses has no title.
    EXPECT_EQ(view->tripListBtn_->titleForState(UIControlStateNormal), "");
    EXPECT_EQ(view->tableView->numberOfRowsInSection(0), 0);
    render();
}

// An edited amount is stored with the trip's new total; the list re-sorts.
TEST_F(TopExpenseScreenTest, AnEditedAmountIsStoredWithTheTripsTotalAndReSorted) {
    auto trip = tripWithExpenses(localTime(2024, 3, 4, 9), "Business", {"10", "20", "30"});
    auto view = show(trip);
    // The view's array is sorted largest first, so its last element is the 10 entered first,
    // category "C0".
    auto smallest = view->topExpDataArr_.back();
    ASSERT_EQ(smallest->categoryName_, "C0");
    // The edit is made on a copy, so the view's own object keeps the old amount and the new one
    // can reach the view only through the callback.
    auto edited = std::make_shared<ExpenseData>(*smallest);
    edited->amount_ = dec("45.5");
    view->didUpdateTripExpense(edited);  // what the expense editor reports on Done
    EXPECT_EQ(rowTexts(view, TopExpenseView::kAmountTag),
              (std::vector<std::string>{"$ 45.50", "$ 30.00", "$ 20.00"}));
    EXPECT_EQ(ExpenseDataTable().get(smallest->e_id_, trip->t_id_)->amount_, dec("45.5"));
    // The total after the edit is 45.5 + 30 + 20 = 95.5. The edited expense also moves from the
    // last row to the first.
    EXPECT_EQ(TripDataTable().get(trip->t_id_)->totalExpense_, dec("95.5"));

    // An expense deleted meanwhile: nothing is stored, the view shows the store.
    auto gone = view->topExpDataArr_.front();
    // The expense is removed through the table, past the view, whose array still holds it. The
    // edit reported next therefore names a row the store no longer has.
    ExpenseDataTable().remove(gone);
    auto late = std::make_shared<ExpenseData>(*gone);
    late->amount_ = dec("1");
    view->didUpdateTripExpense(late);
    // A null result shows that the late edit did not bring the deleted expense back. The remaining
    // rows add up to 50, yet the trip keeps 95.5, because a rejected edit leaves the total alone.
    EXPECT_EQ(ExpenseDataTable().get(gone->e_id_, trip->t_id_), nullptr);
    EXPECT_EQ(rowTexts(view, TopExpenseView::kAmountTag), (std::vector<std::string>{"$ 30.00", "$ 20.00"}));
    EXPECT_EQ(TripDataTable().get(trip->t_id_)->totalExpense_, dec("95.5")) << "the total is left to the deleter";
}

// Takes the same path as the test before, but through the real editor: row, popup, text field and
// Done button instead of a direct callback.
TEST_F(TopExpenseScreenTest, ARowOpensTheExpenseEditorAndItsDoneStoresTheEditWithTheTripsTotal) {
    auto trip = tripWithExpenses(localTime(2024, 3, 4, 9), "Business", {"10", "20"});
    auto view = show(trip);
    ASSERT_TRUE(UITouchDriver::tapRow(view->tableView, NSIndexPath::indexPathForRow(0, 0)));
    settle();
    auto editor = popup<ExpenseDetailsView>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->amountField()->text(), "$ 20.00") << "the largest expense, on the first row";
    auto field = editor->amountField();
    ASSERT_TRUE(UITextInputDriver::beginEditing(field));
    // Deletes until the driver reports that nothing more can go. The field then still holds "$ ",
    // so the currency prefix cannot be deleted and the typed digits land behind it.
    while (UITextInputDriver::deleteBackward(field)) {
    }
    EXPECT_EQ(field->text(), "$ ");
    UITextInputDriver::typeText(field, "45.5");
    render("editor");
    ASSERT_TRUE(tap(screen::button(editor->card(), "Done")));
    settle();
    // The editor is still held by the local pointer, so it is the missing superview that shows it
    // was closed.
    EXPECT_EQ(editor->superview(), nullptr);
    EXPECT_EQ(rowTexts(view, TopExpenseView::kAmountTag), (std::vector<std::string>{"$ 45.50", "$ 10.00"}));
    // 45.5 for the edited expense and 10 for the other give 55.5.
    EXPECT_EQ(TripDataTable().get(trip->t_id_)->totalExpense_, dec("55.5"));
}

// The receipt of an expense edited from its break-up: the stored photo the
// user replaced, and a photo picked and deleted again in the same edit, leave
// the disk once the edit is stored with the trip's total; the kept one stays.
TEST_F(TopExpenseScreenTest, PhotosNoExpenseKeepsLeaveTheDiskWhenTheEditIsStored) {
    // Three photos pass through this edit: the stored one that is replaced, one picked and removed
    // again, and the one kept at the end.
    auto trip = tripWithExpenses(localTime(2024, 3, 4, 9), "Business", {"10", "20"});
    auto photo = [](std::uint32_t colour) {
        return UIImage::imageWithPixels(40, 30, 1, std::vector<std::uint32_t>(40 * 30, colour));
    };
    // Lists the receipt files sorted by name, so that the result can be compared as a whole. The
    // first character of the directory constant is cut off because a right-hand path starting with
    // a slash would replace the documents directory instead of extending it.
    auto receipts = [] {
        auto names = NSFileManager::contentsOfDirectoryAtPath(
            (Container::documentDirectory() / ImageUtils::kReceiptDirectory.substr(1)).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    auto expenses = ExpenseDataTable().getList(trip->t_id_);
    // The receipt goes on the 20 expense because the table shows the largest amount first, so
    // tapping row 0 below opens this very one.
    auto largest = *std::max_element(expenses.begin(), expenses.end(),
                                     [](const auto& a, const auto& b) { return *a->amount_ < *b->amount_; });
    const auto replaced =
        ImageUtils::saveImageToDirectory(photo(0xFF0000FFu), ImageUtils::kReceiptDirectory, ImageUtils::kReceiptNameFormat);
    ASSERT_TRUE(replaced);
    largest->imageReceiptName_ = *replaced;
    // The receipt name must be in the store before show(), which reads the expenses back from the
    // table.
    ExpenseDataTable().update(largest);

    auto view = show(trip);
    ASSERT_TRUE(UITouchDriver::tapRow(view->tableView, NSIndexPath::indexPathForRow(0, 0)));
    settle();
    auto editor = popup<ExpenseDetailsView>();
    ASSERT_NE(editor, nullptr);
    // A failed ASSERT inside this lambda or the next one leaves only the lambda; the test itself
    // goes on with the following step.
    auto removeShownPhoto = [&] {
        // The receipt row opens the photo it shows.
        ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(3, 0)));
        settle();
        auto viewer = screen::find<FullSizeImage>(editor);
        ASSERT_NE(viewer, nullptr);
        // The delete handler is called directly, and the alert that is then up has to be closed
        // before the receipt row can be tapped again.
        viewer->deleteBtnTapped();
        settle();
        ASSERT_TRUE(UITouchDriver::tapAlertAction(screen::shownAlert(), "Close"));
        settle();
    };
    // Taps the same row as removeShownPhoto(), but expects it to be without a photo: the row then
    // offers sources, among them "Library". That is why a pick always follows a removal here.
    auto pickPhoto = [&](std::uint32_t colour) {
        ASSERT_TRUE(UITouchDriver::tapRow(editor->tableView(), NSIndexPath::indexPathForRow(3, 0)));
        settle();
        ASSERT_TRUE(UITouchDriver::tapAlertAction(screen::shownAlert(), "Library"));
        settle();
        ASSERT_TRUE(UIImagePickerDriver::pickImage(photo(colour)));
        settle();
    };
    removeShownPhoto();
    pickPhoto(0xFF00FF00u);
    // The name is copied now, since the editor's receipt name changes with the next pick.
    const std::string dropped = editor->receiptName();
    removeShownPhoto();
    pickPhoto(0xFFFF0000u);
    const std::string kept = editor->receiptName();
    // The replaced, the dropped and the kept photo are all still on disk, although two of them
    // have been removed in the editor. Until Done, the stored expense still refers to the replaced
    // one.
    EXPECT_EQ(receipts().size(), 3u) << "nothing is deleted before the edit is stored";
    ASSERT_TRUE(tap(screen::button(editor->card(), "Done")));
    settle();

    // Comparing the whole directory proves both halves at once: the two unused files are gone and
    // the kept one is there.
    EXPECT_EQ(receipts(), std::vector<std::string>{kept});
    EXPECT_NE(kept, dropped);
    EXPECT_EQ(ExpenseDataTable().get(largest->e_id_, trip->t_id_)->imageReceiptName_, kept);
    // The amounts were not touched, so storing the edit must write the same total again: 10 + 20 =
    // 30.
    EXPECT_EQ(TripDataTable().get(trip->t_id_)->totalExpense_, dec("30"));
}

// The clock stands at 15 March 2024 and the screen opens on that month, so the February trip is
// out of the list at first and there is no later month to step to.
TEST_F(TopExpenseScreenTest, TheScreenListsThePeriodsTripsWithExpensesNewestFirst) {
    auto early = tripWithExpenses(localTime(2024, 3, 2, 8), "Business", {"12.5"});
    addTrip(localTime(2024, 3, 3, 8), "Business", "5000");  // no expenses: not listed
    auto late = tripWithExpenses(localTime(2024, 3, 9, 17), "Medical", {"3", "4"});
    tripWithExpenses(localTime(2024, 2, 9, 17), "Charity", {"8"});
    auto screen = std::make_shared<ReportExpenseViewController>();
    push(screen);
    EXPECT_EQ(screen->title(), "Top Expense Reports");
    EXPECT_EQ(screen->navDateBtn_->titleForState(UIControlStateNormal), "Mar 2024");
    EXPECT_FALSE(screen->navNextButton_->isEnabled());
    ASSERT_EQ(screen->tripDataExArr_.size(), 2u);
    // The trip of 9 March comes before that of 2 March although it was stored later, so the order
    // follows the dates and not the order of storing.
    EXPECT_EQ(screen->tripDataExArr_[0]->tData_->t_id_, late->t_id_);
    EXPECT_EQ(screen->tripDataExArr_[1]->tData_->t_id_, early->t_id_);
    EXPECT_TRUE(screen->noExpenseLabel_->isHidden());
    EXPECT_FALSE(screen->loaderView_->isLoading());
    render();

    // The card of a row opens its break-up; "Done" closes it and the list stays.
    ASSERT_TRUE(UITouchDriver::tapRow(screen->tableView_, NSIndexPath::indexPathForRow(0, 0)));
    settle();
    // Row 0 is the Medical trip with the amounts 3 and 4, hence the two expenses expected in its
    // break-up.
    auto breakUp = popup<TripExpenseListView>();
    ASSERT_NE(breakUp, nullptr);
    EXPECT_TRUE(showsText(breakUp, "Expense Break up"));
    EXPECT_EQ(breakUp->topExpView->topExpDataArr_.size(), 2u);
    render("break-up");
    ASSERT_TRUE(tap(breakUp->doneButton_));
    settle();
    EXPECT_EQ(breakUp->superview(), nullptr);
    EXPECT_EQ(screen->tripDataExArr_.size(), 2u);

    // A month back, then forward again.
    ASSERT_TRUE(tap(screen->navPrevButton_));
    settle();
    EXPECT_EQ(screen->navDateBtn_->titleForState(UIControlStateNormal), "Feb 2024");
    EXPECT_TRUE(screen->navNextButton_->isEnabled());
    // February holds just the Charity trip.
    EXPECT_EQ(screen->tripDataExArr_.size(), 1u);
    // "Year" through the chooser: the next button is not looked at again.
    ASSERT_TRUE(tap(screen->navDateBtn_));
    auto chooser = popup<HistoryFilterView>();
    ASSERT_NE(chooser, nullptr);
    chooser->filterTypeTapped(2);
    settle();
    EXPECT_EQ(screen->navDateBtn_->titleForState(UIControlStateNormal), "2024");
    EXPECT_TRUE(screen->navNextButton_->isEnabled());
    // The year 2024 takes in the two March trips and the February one. The trip of 3 March has no
    // expenses and stays out here as well.
    EXPECT_EQ(screen->tripDataExArr_.size(), 3u);
    ASSERT_TRUE(tap(screen->navNextButton_));
    settle();
    EXPECT_EQ(screen->navDateBtn_->titleForState(UIControlStateNormal), "2025");
    EXPECT_TRUE(screen->tripDataExArr_.empty());
    EXPECT_FALSE(screen->noExpenseLabel_->isHidden());
}

// Fills a single card without a table around it, then changes the aggregate in memory and fills
// the card again, so each figure and mark can be tied to one field.
TEST_F(TopExpenseScreenTest, TheTripCardShowsItsFiguresColoursAndMarks) {
    // The unit has to be set before the card is filled. It changes the distance, 16.09344 km shown
    // as 16.1, but not the money, which stays 10 miles × 0.16 = 1.60.
    AppSettingManager::setAppUnitString("Km");
    auto trip = tripWithExpenses(localTime(2024, 3, 4, 9), "Medical", {"4"});
    trip->tripName_ = "Clinic visit";
    TripDataTable().update(trip);
    // The nib has to be registered by name before loadNibNamed() can build the cell from it.
    registerCustomMinimalTableViewCellNib();
    auto cell = std::dynamic_pointer_cast<CustomMinimalTableViewCell>(
        NibRegistry::loadNibNamed("CustomMinimalTableViewCell", nullptr).front());
    ASSERT_NE(cell, nullptr);
    auto ex = aggregate(TripDataTable().get(trip->t_id_));
    cell->updateCellView(ex);
    EXPECT_EQ(cell->distanceLbl_->text(), "16.1");
    EXPECT_EQ(cell->unitLbl_->text(), "km");
    EXPECT_EQ(cell->amountLbl_->text(), "$ 1.60") << "10 miles at the Medical rate";
    EXPECT_EQ(cell->dateBtn_->titleForState(UIControlStateNormal), "04-Mar-2024");
    EXPECT_EQ(cell->fromTimeLbl_->text(), "9:00 AM");
    EXPECT_EQ(cell->fromAddressLbl_->text(), "1 Elm St");
    EXPECT_EQ(cell->toAddressLbl_->text(), "9 Oak Rd");
    // The trip has no vehicle: the row still names one.
    EXPECT_EQ(cell->vehicleLabel_->text(), "My Car");
    auto icon = cell->vehicleBtn_->imageForState(UIControlStateNormal);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->resourceName(), "h_sedan") << "the first vehicle type's icon";
    // The trip's own name takes the place of its type as the title, while the title colour and the
    // strip still follow the type.
    EXPECT_EQ(cell->categoryBtn_->titleForState(UIControlStateNormal), "Clinic visit");
    EXPECT_EQ(*cell->categoryBtn_->titleColorForState(UIControlStateNormal), *MileageTypeColors::textColor("Medical"));
    EXPECT_EQ(*cell->triangleShapeLayer_->fillColor(), *MileageTypeColors::stripColor("Medical"));
    EXPECT_FALSE(cell->expenseView_->isHidden());
    EXPECT_TRUE(cell->imageReceiptView_->isHidden());

    // A receipt on any expense shows its mark; a zero total hides the expense mark.
    ex->expenseDataList_.front()->imageReceiptName_ = "r1.png";
    // The list still holds the expense of 4 at this point, so the mark depends on the trip's
    // stored total and not on the number of expenses.
    ex->tData_->totalExpense_ = dec("0");
    cell->updateCellView(ex);
    EXPECT_FALSE(cell->imageReceiptView_->isHidden());
    EXPECT_TRUE(cell->expenseView_->isHidden());

    // The trip being recorded reads "Pending..." in grey; so does a type outside the four.
    AppCentral::instance().setAutoTrackedTrip(ex);
    // "Pending..." displaces even the trip's name "Clinic visit", which the same card showed
    // before.
    cell->updateCellView(ex);
    EXPECT_EQ(cell->categoryBtn_->titleForState(UIControlStateNormal), "Pending...");
    EXPECT_EQ(*cell->categoryBtn_->titleColorForState(UIControlStateNormal), *MileConstants::pendingTextColor());
    // The tracked trip lives in a process-wide instance, so it is cleared here; left set, it would
    // outlive this test.
    AppCentral::instance().setAutoTrackedTrip(nullptr);
    cell->setMileageType("Commute", "");
    EXPECT_EQ(cell->categoryBtn_->titleForState(UIControlStateNormal), "Commute");
    EXPECT_EQ(*cell->triangleShapeLayer_->fillColor(), *MileConstants::pendingStripColor());
}

// At whatever width the list gives it (a tablet's page), the card is that wide
// and its texts start down one column at the left, the figures at the right.
TEST_F(TopExpenseScreenTest, TheTripCardTakesTheListsWidthWithItsTextsInOneColumn) {
    // The card is filled once and then laid out at two widths, so the second pass also shows that
    // it gives up the frames of the first.
    auto trip = tripWithExpenses(localTime(2024, 3, 4, 9), "Medical", {"4"});
    registerCustomMinimalTableViewCellNib();
    auto cell = std::dynamic_pointer_cast<CustomMinimalTableViewCell>(
        NibRegistry::loadNibNamed("CustomMinimalTableViewCell", nullptr).front());
    ASSERT_NE(cell, nullptr);
    cell->updateCellView(aggregate(TripDataTable().get(trip->t_id_)));
    for (CGFloat width : {390.0, 704.0}) {
        SCOPED_TRACE(width);
        cell->setFrame(CGRectMake(0, 0, width, CustomMinimalTableViewCell::kHeight));
        // The positions are read right after this call, so the layout for the new width has to be
        // forced now instead of waiting for the next pass.
        cell->layoutIfNeeded();
        const CGFloat card = cell->contentView_->frame().size.width;
        // The card leaves 20 points in all beside it: a width of 390 gives 370, and 704 gives 684.
        EXPECT_EQ(card, width - 20) << "the card spans the list";
        EXPECT_EQ(cell->categoryBtn_->contentHorizontalAlignment(), UIControlContentHorizontalAlignmentLeft);
        EXPECT_EQ(cell->dateBtn_->contentHorizontalAlignment(), UIControlContentHorizontalAlignmentLeft);
        const CGFloat column = cell->dateBtn_->frame().origin.x;
        for (const auto& view : {std::shared_ptr<UIView>(cell->fromTimeLbl_), std::shared_ptr<UIView>(cell->toTimeLbl_)})
            EXPECT_EQ(view->frame().origin.x, column) << "the times start under the date";
        EXPECT_LT(cell->categoryBtn_->frame().origin.x, column + 12) << "the purpose starts at the column";
        // With 12 points kept free at the right, the deduction ends at 358 on the narrow card and
        // at 672 on the wide one.
        EXPECT_EQ(CGRectGetMaxX(cell->amountLbl_->frame()), card - 12) << "the deduction keeps to the right edge";
        EXPECT_LT(CGRectGetMaxX(cell->imageReceiptView_->frame()), card) << "the marks lie on the card";
        EXPECT_GT(cell->expenseView_->frame().origin.x, CGRectGetMaxX(cell->vehicleLabel_->frame()));
    }
}

TEST_F(TopExpenseScreenTest, TheTripPickerTicksByPurposeAndReportsTheLastTappedTrip) {
    struct Listener : TripListViewDelegate {
        std::vector<std::shared_ptr<ExportTripData>> chosen;
        void didTripSelected(const std::shared_ptr<ExportTripData>& trip) override { chosen.push_back(trip); }
    };
    // One listener serves all three pickers, so the size of its list counts the reports so far:
    // one after the first picker, two after the second and still two after the third.
    auto listener = std::make_shared<Listener>();
    // No trips: Save reports what was passed in.
    auto passed = std::make_shared<ExportTripData>(ExportTripData{"tdr-x", "Visit"});
    auto empty = TripListView::create(window_->bounds(), passed);
    empty->delegate = listener;
    window_->addSubview(empty);
    settle();
    EXPECT_EQ(empty->tableView->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(tap(empty->saveButton_));
    settle();
    ASSERT_EQ(listener->chosen.size(), 1u);
    // Comparing the pointers shows that the very object passed in comes back, not a copy of it.
    EXPECT_EQ(listener->chosen[0], passed);

    // The trips are stored only now, so the first picker had nothing to list.
    auto first = addTrip(localTime(2024, 3, 1, 9), "Business", "1000");
    auto second = addTrip(localTime(2024, 3, 2, 9), "Business", "1000");
    auto picker = TripListView::create(window_->bounds(), nullptr);
    picker->delegate = listener;
    window_->addSubview(picker);
    settle();
    ASSERT_EQ(picker->tableView->numberOfRowsInSection(0), 2);
    UITouchDriver::tapRow(picker->tableView, NSIndexPath::indexPathForRow(1, 0));
    long ticked = 0;
    // Counts the rows whose tick is visible; a true condition adds 1. Only row 1 was tapped, so a
    // second tick must come from the shared purpose.
    for (long row = 0; row < 2; ++row)
        ticked += !picker->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))
                       ->contentView()->viewWithTag(TickRow::kTickTag)->isHidden();
    EXPECT_EQ(ticked, 2) << "both trips share the purpose \"Visit\"";
    render();
    ASSERT_TRUE(tap(picker->saveButton_));
    settle();
    ASSERT_EQ(listener->chosen.size(), 2u);
    // Two rows are ticked but a single trip is reported, the one tapped. Row 1 is the trip of 2
    // March, so the picker lists the older trip first.
    EXPECT_EQ(listener->chosen[1]->t_id_, second->t_id_);
    EXPECT_EQ(listener->chosen[1]->t_name_, "Visit");

    auto cancelled = TripListView::create(window_->bounds(), nullptr);
    cancelled->delegate = listener;
    window_->addSubview(cancelled);
    settle();
    // A row is tapped before Cancel, so the picker has a selection it could report; the listener's
    // list must not grow even then.
    UITouchDriver::tapRow(cancelled->tableView, NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(tap(cancelled->cancelButton_));
    settle();
    EXPECT_EQ(listener->chosen.size(), 2u);
    EXPECT_EQ(cancelled->superview(), nullptr);
    (void)first;
}

// No trip is stored here, so the table and the pie are both empty, and the ring still has to come
// in as it does for a chart without slices.
TEST_F(TopExpenseScreenTest, TheMileageTypeSummaryShowsAnEmptyChartWhoseRingComesIn) {
    auto screen = std::make_shared<MileageTypeReportViewCtrl>();
    push(screen);
    EXPECT_EQ(screen->title(), "Top Expenses");
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(screen->pieChartVc_->pieChart()->slices().empty());
    settle(2);
    EXPECT_EQ(screen->pieChartVc_->ringCircle_->alpha(), 1);
    render();
}

}  // namespace
