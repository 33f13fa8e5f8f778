/*
 * Follows an expense from a trip's expense list through the details editor and its date, category
 * and receipt popups, and on to the database. The fixture owns one list of pending changes and one
 * recording delegate, and hands both to the list screen. An edit stays in the editor until its
 * Done, then goes into the expense object and the pending insert or update list; the list's own
 * Done reports expenses, total and pending changes to the delegate. Tests that look in the expense
 * table first save those pending changes with a trip.
 */
#include <gtest/gtest.h>

#include "catalog/screens/ExpenseDetailsView.h"
#include "catalog/screens/ShowTripExpenseView.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/media/FullSizeImage.h"
#include "shell/dates/ZVDatePickerView2.h"
#include "store/ZVDateTimeUtils.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/ExpenseCategoryTable.h"
#include "store/tables/ExpenseDataTable.h"
#include "tests/catalog/screens/CatalogScreenFixture.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {
struct ExpenseAnswers : ShowTripExpenseViewDelegate {
    ExpenseList expenses;
    // Optional, so a total that was not reported yet differs from a reported total of zero.
    std::optional<Decimal> total;
    std::shared_ptr<ConsolidatedExpenseList> pending;
    void didShowTripExpenseArray(const ExpenseList& list, const Decimal& sum) override {
        expenses = list;
        total = sum;
    }
    void didConsolidatedExpenseListUpdated(const std::shared_ptr<ConsolidatedExpenseList>& list) override {
        pending = list;
    }
};

class ExpenseEditorTest : public CatalogScreenTest {
protected:
    void SetUp() override {
        CatalogScreenTest::SetUp();
        // Needs the base set-up to have run. The seeded categories are the eight rows the category
        // picker shows.
        UpgradeAppInstall::setCategory();
    }
    // The trip editor opening its expense list over a trip being edited.
    std::shared_ptr<ShowTripExpenseView> openList(const ExpenseList& expenses = {}) {
        auto list = ShowTripExpenseView::create(window()->bounds(), CGRectZero);
        list->setDelegate(answers_);
        // The list is copied but its elements are shared pointers, so a test that passes {old}
        // sees the editor's writes through old itself.
        list->setExpenseDataList(std::make_shared<ExpenseList>(expenses));
        list->setConsolidatedExpenseList(pending_);
        window()->addSubview(list);
        settle();
        return list;
    }
    std::shared_ptr<ExpenseDetailsView> addExpense(const std::shared_ptr<ShowTripExpenseView>& list) {
        tap(list->addButton());
        return popup<ExpenseDetailsView>();
    }
    // Taps into the amount, deletes what follows the symbol and types.
    void typeAmount(const std::shared_ptr<ExpenseDetailsView>& editor, const std::string& digits) {
        auto field = editor->amountField();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(UITextInputDriver::beginEditing(field));
        while (field->text().size() > 2) UITextInputDriver::deleteBackward(field);
        // The loop above stops at the two characters "$ " because the field refuses to delete
        // them; a lower limit would never be reached. A field left with the symbol alone gets its
        // blank back, so the digits follow "$ " either way.
        if (field->text() == "$") UITextInputDriver::typeText(field, " ");
        UITextInputDriver::typeText(field, digits);
    }
    // Saves the trip as the trip editor does, with the pending changes.
    std::shared_ptr<TripDataEx> saveTrip() {
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        trip->tData_->startDate_ = NSDate::date();
        trip->tData_->mileageRate_ = "Business";
        // The expenses travel to save() only through the pending list. Afterwards t_id_ holds the
        // id under which callers look them up.
        trip->consolidatedExpenseList_ = pending_;
        TripDataDBInterface().save(trip);
        return trip;
    }
    std::shared_ptr<ExpenseAnswers> answers_ = std::make_shared<ExpenseAnswers>();
    // GoogleTest builds a new fixture for each test, so pending changes do not carry over from one
    // test to the next.
    std::shared_ptr<ConsolidatedExpenseList> pending_ = std::make_shared<ConsolidatedExpenseList>();
};

TEST_F(ExpenseEditorTest, ANewExpenseIsATollOfTodayUntilTheUserSaysOtherwise) {
    auto list = openList();
    // The exact match with date_ below, like the literal 15-Mar-2024, relies on the clock standing
    // still during the test.
    const NSDate opened = NSDate::date();
    auto editor = addExpense(list);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(labelTexts(editor->card()),
              (std::vector<std::string>{"Expense Details", "Done", "Amount", "Category", "Toll", "Date",
                                        "15-Mar-2024", "Image receipt", "..."}));
    EXPECT_EQ(editor->amountField()->text(), "$ 0.00");
    // The last digit is dropped as it is typed. Rounding would have a chance to give 12.35 here,
    // so 12.34 shows that the key was refused.
    typeAmount(editor, "12.345");
    EXPECT_EQ(editor->amountField()->text(), "$ 12.34") << "a third decimal is refused";
    render("editor");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(editor->superview(), nullptr);

    ASSERT_EQ(list->expenses().size(), 1u);
    auto expense = list->expenses()[0];
    EXPECT_EQ(expense->amount_, Decimal::fromString("12.34"));
    EXPECT_EQ(expense->categoryName_, "Toll");
    // The default category sets the name alone; an icon number comes with a choice made in the
    // picker.
    EXPECT_EQ(expense->iconIndex_, std::nullopt);
    EXPECT_EQ(expense->date_, opened);
    EXPECT_EQ(expense->imageReceiptName_, "");
    EXPECT_EQ(labelTexts(list->tableView()), (std::vector<std::string>{"Toll", "$ 12.34"}));
    render("list");
    tapButton(list->card(), "Done");
    EXPECT_EQ(answers_->expenses.size(), 1u);
    EXPECT_EQ(answers_->total, Decimal::fromString("12.34"));
    EXPECT_EQ(answers_->pending->insertExpenseList_.size(), 1u);
}

TEST_F(ExpenseEditorTest, TheDateRowOpensTheDateSheetAndOnlyDoneWritesTheDate) {
    auto old = std::make_shared<ExpenseData>();
    old->amount_ = Decimal::fromString("4");
    old->categoryName_ = "Toll";
    old->date_ = ZVDateTimeUtils::dateWithYear(2024, 3, 10, 12, 0, 0);
    auto list = openList({old});
    tapRow(list->tableView(), 0);
    auto editor = popup<ExpenseDetailsView>();
    ASSERT_NE(editor, nullptr);
    // Rows follow the labels: 0 amount, 1 category, 2 date, 3 receipt.
    tapRow(editor->tableView(), 2);
    EXPECT_EQ(popup<ZVDatePickerView2>()->dateLabel()->text(), "10-Mar-2024") << "opens at the expense's date";
    render("sheet");
    // The false argument closes the sheet with Cancel; without it pickDate confirms.
    pickDate(ZVDateTimeUtils::dateWithYear(2024, 2, 1, 12, 0, 0), false);
    // Index 4 is the date's value, after Amount, Category, Toll and Date.
    EXPECT_EQ(labelTexts(editor->tableView()).at(4), "10-Mar-2024") << "Cancel keeps the date";
    tapRow(editor->tableView(), 2);
    pickDate(ZVDateTimeUtils::dateWithYear(2024, 2, 29, 12, 0, 0));
    EXPECT_EQ(labelTexts(editor->tableView()).at(4), "29-Feb-2024");
    // The editor shows its own copy of the date, so the expense still has the old one at this
    // point.
    EXPECT_EQ(old->date_, ZVDateTimeUtils::dateWithYear(2024, 3, 10, 12, 0, 0)) << "nothing written before Done";
    tapButton(editor->card(), "Done");
    ASSERT_TRUE(old->date_);
    EXPECT_EQ(ZVDateTimeUtils::stringFromDate(*old->date_), "29-Feb-2024");
}

TEST_F(ExpenseEditorTest, LargeAmountsKeepTheirCentsInTheExpenseTheTotalAndTheStore) {
    auto list = openList();
    // These values are too fine for a single-precision float: its steps are 1/64 above 131072 and
    // 1/32 above 262144, so .01 would become .015625 and .33 would become .34375. A float anywhere
    // on the way to the total or the store would show in the cents.
    for (const char* amount : {"131072.01", "262144.33"}) {
        auto editor = addExpense(list);
        typeAmount(editor, amount);
        tapButton(editor->card(), "Done");
    }
    tapButton(list->card(), "Done");
    EXPECT_EQ(answers_->total, Decimal::fromString("393216.34"));
    auto trip = saveTrip();
    auto stored = ExpenseDataTable().getList(trip->tData_->t_id_);
    ASSERT_EQ(stored.size(), 2u);
    std::vector<std::string> amounts{stored[0]->amount_->stringValue(), stored[1]->amount_->stringValue()};
    // Sorting makes the check independent of the order in which the table returns the rows.
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<std::string>{"131072.01", "262144.33"}));
}

TEST_F(ExpenseEditorTest, AnAmountFieldThatFellBackToZeroCanBeTypedIntoAgain) {
    auto list = openList();
    auto editor = addExpense(list);
    auto field = editor->amountField();
    ASSERT_TRUE(UITextInputDriver::beginEditing(field));
    // Focusing removes the 0.00 but leaves the symbol and its blank, ready for digits.
    EXPECT_EQ(field->text(), "$ ");
    EXPECT_FALSE(UITextInputDriver::replaceRange(field, NSRange{0, 1}, "")) << "the symbol stays";
    EXPECT_FALSE(UITextInputDriver::deleteBackward(field)) << "and so does the blank after it";
    // The clear button gets past the two refusals above and takes the symbol away too. On losing
    // focus the field falls back to 0.00 without a symbol, while the editor holds no amount at
    // all.
    ASSERT_TRUE(UITextInputDriver::tapClearButton(field));
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "0.00");
    EXPECT_EQ(editor->amount(), std::nullopt);
    typeAmount(editor, "7.5");
    EXPECT_EQ(field->text(), "$ 7.5");
    tapButton(editor->card(), "Done");
    ASSERT_EQ(list->expenses().size(), 1u);
    EXPECT_EQ(list->expenses()[0]->amount_, Decimal::fromString("7.5"));
}

TEST_F(ExpenseEditorTest, NoAmountAsksWhetherToDiscard) {
    auto list = openList();
    auto editor = addExpense(list);
    // The untouched field reads "$ 0.00", yet it counts as no amount entered.
    tapButton(editor->card(), "Done");
    ASSERT_NE(screen::shownAlert(), nullptr);
    EXPECT_EQ(screen::shownAlert()->title(), "Warning");
    EXPECT_EQ(screen::shownAlert()->message(), "The value for expense is not entered. Do you want to discard this entry?");
    ASSERT_TRUE(answerAlert("Cancel"));
    EXPECT_NE(editor->superview(), nullptr) << "Cancel keeps the editor";
    tapButton(editor->card(), "Done");
    ASSERT_TRUE(answerAlert("Discard"));
    EXPECT_EQ(editor->superview(), nullptr);
    EXPECT_TRUE(list->expenses().empty());
    EXPECT_TRUE(pending_->insertExpenseList_.empty());
}

TEST_F(ExpenseEditorTest, AnExpenseWhoseCategoryIsGoneKeepsItWhenThePickerTicksNothing) {
    auto old = std::make_shared<ExpenseData>();
    old->amount_ = Decimal::fromString("4");
    old->categoryName_ = "Ferry";  // a category deleted since
    old->iconIndex_ = 9;
    auto list = openList({old});
    tapRow(list->tableView(), 0);
    auto editor = popup<ExpenseDetailsView>();
    tapRow(editor->tableView(), 1);
    auto picker = popup<SelectExpCategoryView>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->expCategory_(), nullptr) << "no stored category is ticked";
    render("picker");
    // Done with nothing ticked must leave the editor's category and icon as they were, not clear
    // them or fall back to Toll.
    tapButton(picker->card(), "Done");
    typeAmount(editor, "5");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(editor->superview(), nullptr);
    EXPECT_EQ(old->categoryName_, "Ferry");
    EXPECT_EQ(old->iconIndex_, 9);
    EXPECT_EQ(old->amount_, Decimal::fromString("5"));
    // An edited expense is queued as an update, and the queue holds the same object the list was
    // given.
    EXPECT_EQ(pending_->updateExpenseList_, ExpenseList{old});
}

TEST_F(ExpenseEditorTest, ACategoryMadeInThePickerIsTickedAndTaken) {
    auto list = openList();
    auto editor = addExpense(list);
    tapRow(editor->tableView(), 1);
    auto picker = popup<SelectExpCategoryView>();
    EXPECT_EQ(picker->categories().size(), 8u);
    EXPECT_EQ(picker->expCategory_()->name_, "Toll");
    tap(picker->addButton());
    auto maker = popup<ExpCategoryView>();
    ASSERT_NE(maker, nullptr);
    type(maker->nameField(), "Ferry");
    // Tag 109 is icon 9, the number the finished expense must carry below.
    tap(maker->iconGrid()->viewWithTag(109));
    tapButton(maker->card(), "Done");
    EXPECT_EQ(maker->superview(), nullptr);
    EXPECT_EQ(picker->categories().size(), 9u);
    // The tick moves from Toll to the new category without a tap on its row.
    EXPECT_EQ(picker->expCategory_()->name_, "Ferry");
    tapButton(picker->card(), "Done");
    settle();
    EXPECT_EQ(editor->categoryName(), "Ferry");
    typeAmount(editor, "3");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(list->expenses().at(0)->categoryName_, "Ferry");
    EXPECT_EQ(list->expenses().at(0)->iconIndex_, 9);
}

TEST_F(ExpenseEditorTest, AReceiptFileGoesOnlyWhenTheTripWithTheChangedExpenseIsSaved) {
    auto list = openList();
    auto editor = addExpense(list);
    typeAmount(editor, "20");
    tapRow(editor->tableView(), 3);
    ASSERT_NE(screen::shownAlert(), nullptr);
    EXPECT_EQ(screen::shownAlert()->title(), "Add photo to Expense");
    ASSERT_TRUE(answerAlert("Library"));
    ASSERT_TRUE(UIImagePickerDriver::pickImage(photo(1280, 960)));
    settle();
    // The file is written as soon as the photo is picked, before the editor's Done.
    const auto files = filesIn("ImageReceipt");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].starts_with("expenseImage-"));
    ASSERT_NE(editor->thumbnail(), nullptr);
    // The photo is halved on both sides, from 1280 by 960, so its 4:3 shape is kept.
    EXPECT_EQ(editor->thumbnail()->image()->size(), CGSizeMake(640, 480));
    render("receipt");
    tapButton(editor->card(), "Done");
    saveTrip();
    auto expense = list->expenses().at(0);
    EXPECT_EQ(expense->imageReceiptName_, files[0]);

    // Deleting the photo and then discarding the edit leaves the stored expense whole.
    auto edit = [&] {
        tapRow(list->tableView(), 0);
        auto opened = popup<ExpenseDetailsView>();
        tap(opened->thumbnail());
        auto viewer = popup<FullSizeImage>();
        EXPECT_NE(viewer, nullptr);
        viewer->deleteBtnTapped();
        settle();
        EXPECT_EQ(screen::shownAlert()->message(), "Successfully removed");
        answerAlert("Close");
        // Only the editor's receipt name is emptied here; the expense and the file keep theirs,
        // which is what makes a discard possible.
        EXPECT_EQ(opened->receiptName(), "");
        return opened;
    };
    auto discarded = edit();
    // Emptying the amount is the way to the Discard question, since Done asks it only when no
    // amount is entered.
    typeAmount(discarded, "");
    while (UITextInputDriver::deleteBackward(discarded->amountField())) {
    }
    tapButton(discarded->card(), "Done");
    ASSERT_TRUE(answerAlert("Discard"));
    EXPECT_EQ(filesIn("ImageReceipt"), files);
    EXPECT_EQ(expense->imageReceiptName_, files[0]);

    auto kept = edit();
    tapButton(kept->card(), "Done");
    EXPECT_EQ(filesIn("ImageReceipt"), files) << "the trip is not saved yet";
    // saveTrip() has already stored this expense, but the shared list still queues it as an
    // insert. Clearing that leaves the update alone to be written.
    pending_->insertExpenseList_.clear();
    auto trip = std::make_shared<TripDataEx>();
    trip->tData_ = std::make_shared<TripData>();
    trip->tData_->t_id_ = expense->trip_id_;
    trip->consolidatedExpenseList_ = pending_;
    // Saving the update is what finally deletes the file, along with the receipt name in the
    // stored row.
    TripDataDBInterface().updateExpenseListForTrip(trip);
    EXPECT_TRUE(filesIn("ImageReceipt").empty());
    EXPECT_EQ(ExpenseDataTable().getList(expense->trip_id_).at(0)->imageReceiptName_, "");
}

TEST_F(ExpenseEditorTest, ASwipeRemovesTheExpenseAsAPendingChange) {
    auto first = std::make_shared<ExpenseData>();
    first->amount_ = Decimal::fromString("1");
    first->categoryName_ = "Toll";
    // A separate object with the same amount, so a total of 1 after the swipe means that one of
    // the two was left out.
    auto second = std::make_shared<ExpenseData>(*first);
    second->categoryName_ = "Parking";
    auto list = openList({first, second});
    ASSERT_TRUE(UITouchDriver::swipeToDeleteRow(list->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_EQ(list->expenses(), ExpenseList{second});
    EXPECT_EQ(pending_->removeExpenseList_, ExpenseList{first});
    tapButton(list->card(), "Done");
    EXPECT_EQ(answers_->total, Decimal::fromString("1"));
}
}  // namespace
