/*
 * Shows a trip's expenses in a table and records what the user does to them. Adding, editing and
 * deleting change two things together: the shared expense list, which the table reads, and the
 * pending lists of inserts, updates and removals. Add and row taps open an editor that answers
 * through the didSave, didUpdate and didCancel callbacks. Done passes the list with its total and
 * then the pending changes to the delegate, and closes.
 */
#include "catalog/screens/ShowTripExpenseView.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/CurrencyAmountText.h"
#include "catalog/services/ExpenseTotals.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "store/AppConstants.h"
#include "store/ExpenseIconContainer.h"

ShowTripExpenseView::ShowTripExpenseView(CGRect frame) : CatalogPopup(frame) {}

// build() needs a shared pointer to the view, so it runs here after make_shared and not in the
// constructor. The second rectangle is ignored.
std::shared_ptr<ShowTripExpenseView> ShowTripExpenseView::create(CGRect frame, CGRect) {
    auto view = std::make_shared<ShowTripExpenseView>(frame);
    view->build();
    view->open();
    return view;
}

void ShowTripExpenseView::build() {
    makeCard(bounds());
    // The card fills the whole view, so it gets square corners. This has to follow makeCard(),
    // which is what provides the card.
    card()->layer()->setCornerRadius(0);
    const CGFloat W = bounds().size.width, H = bounds().size.height, S = AppConstants::statusBarHeight();
    card()->addSubview(
        CatalogLook::titleBar(CGRectMake(0, 0, W, S + 50), CGRectMake(65, S, W - 130, 50), "Expenses",
                              CatalogLook::avenirMedium(18)));
    auto weak = weakSelf<ShowTripExpenseView>();
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(W - 80), static_cast<int>(S), 80, 50), "Done");
    done->setAnswersEscape();  // its only way out
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    card()->addSubview(done);
    tableView_ = std::make_shared<UITableView>(CGRectMake(0, S + 50, W, H - 210),
                                               UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    tableView_->setRowHeight(50);
    auto self = std::static_pointer_cast<ShowTripExpenseView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    card()->addSubview(tableView_);
    // A reference to the member, so the assignment below fills addButton_ itself.
    auto& add = addButton_;
    add = CatalogLook::addButton(CGRectMake((W - 150) / 2, H - 170, 150, 120), "Add an Expense",
                                      CGRectMake(5, 120 - 30, 150 - 10, 20));
    add->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->addExpenseTapped();
    });
    card()->addSubview(add);
}

void ShowTripExpenseView::setExpenseDataList(std::shared_ptr<ExpenseList> expenses) {
    // Null becomes an empty list, so the other methods can dereference expenses_ without a test.
    expenses_ = expenses ? std::move(expenses) : std::make_shared<ExpenseList>();
    if (tableView_) tableView_->reloadData();
}

long ShowTripExpenseView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(expenses_->size());
}

std::shared_ptr<UITableViewCell> ShowTripExpenseView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                            const NSIndexPath& indexPath) {
    // A new cell is made for each request, so there are no old subviews to clear before adding the
    // icon and labels.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "kCell");
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    const auto& expense = expenses_->at(indexPath.row);
    // The row is split in two halves. In a table 358 points wide the name runs from 50 to 179 and
    // the amount from 179 to 298, which leaves 60 points on the right for the arrow.
    const CGFloat half = table->bounds().size.width / 2;
    auto icon = std::make_shared<UIImageView>(CGRectMake(15, 12.5, 25, 25));
    // An expense without an icon index uses icon 0, and an index without an image name leaves the
    // picture empty.
    auto iconName = ExpenseIconContainer::sharedInstance().getImageFrom(static_cast<int>(expense->iconIndex_.value_or(0)));
    icon->setImage(iconName ? UIImage::imageNamed(*iconName) : nullptr);
    cell->contentView()->addSubview(icon);
    cell->contentView()->addSubview(CatalogLook::label(CGRectMake(50, 0, half - 50, 50), expense->categoryName_,
                                                       CatalogLook::avenirMedium(17),
                                                       AppConstants::app_tablecell_text_color(), NSTextAlignment::Left));
    cell->contentView()->addSubview(CatalogLook::label(
        CGRectMake(half, 0, half - 60, 50), CurrencyAmountText(2).text(expense->amount_), CatalogLook::avenirMedium(17),
        AppConstants::app_tablecell_detail_text_color(), NSTextAlignment::Right));
    CatalogLook::addRightArrow(*cell, table->bounds().size.width);
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

void ShowTripExpenseView::addExpenseTapped() {
    // The null expense means there is nothing to load into the editor; its result arrives in
    // didSaveTripExpense.
    auto editor = ExpenseDetailsView::create(window() ? window()->bounds() : bounds(), CGRectZero, nullptr);
    editor->setDelegate(std::static_pointer_cast<ShowTripExpenseView>(shared_from_this()));
    editor->setIsEdit_(false);
    if (auto shown = window()) shown->addSubview(editor);
}

void ShowTripExpenseView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath& indexPath) {
    // Kept because didUpdateTripExpense receives the expense but not its row, and needs to know
    // which entry to replace.
    selectedIndex_ = indexPath.row;
    auto keyWindow = AppConstants::keyWindow();
    if (!keyWindow) return;
    auto editor = ExpenseDetailsView::create(keyWindow->bounds(), CGRectZero, expenses_->at(indexPath.row));
    editor->setDelegate(std::static_pointer_cast<ShowTripExpenseView>(shared_from_this()));
    editor->setIsEdit_(true);
    keyWindow->addSubview(editor);
}

void ShowTripExpenseView::commitEditingStyle(const std::shared_ptr<UITableView>& table, UITableViewCellEditingStyle,
                                             const NSIndexPath& indexPath) {
    // A row past the end is ignored, as erasing there would be undefined behaviour.
    if (indexPath.row >= static_cast<long>(expenses_->size())) return;
    // The expense must be noted before the erase, while the index still points at it. The list
    // must then shrink before the table is told, because the table's row count comes from it:
    // deleting row 1 of 3 leaves a count of 2 when deleteRowsAtIndexPaths runs.
    pending_->removeExpenseList_.push_back(expenses_->at(indexPath.row));
    expenses_->erase(expenses_->begin() + indexPath.row);
    table->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationAutomatic);
}

void ShowTripExpenseView::didSaveTripExpense(const std::shared_ptr<ExpenseData>& expense) {
    if (!expense) return;
    // Both lists hold the same object, so a later change made to it in place shows in both.
    expenses_->push_back(expense);
    pending_->insertExpenseList_.push_back(expense);
    tableView_->reloadData();
}

void ShowTripExpenseView::didUpdateTripExpense(const std::shared_ptr<ExpenseData>& expense) {
    // The range test also covers the starting value -1, when no row has been opened. With index 2
    // and three expenses, the last entry is replaced.
    if (selectedIndex_ >= 0 && selectedIndex_ < static_cast<long>(expenses_->size()))
        (*expenses_)[selectedIndex_] = expense;
    pending_->updateExpenseList_.push_back(expense);
    tableView_->reloadData();
}

void ShowTripExpenseView::didCancelTripExpense() { tableView_->reloadData(); }

void ShowTripExpenseView::saveButtonTapped() {
    if (isClosing()) return;
    if (auto listener = delegate_.lock()) {
        // The total is worked out from the list at this moment, so it includes the additions,
        // edits and deletions made in this popup. The delegate gets the list before the pending
        // changes, and a delegate that is gone is skipped while the popup still closes.
        listener->didShowTripExpenseArray(*expenses_, totalOfExpenses(*expenses_));
        listener->didConsolidatedExpenseListUpdated(pending_);
    }
    close();
}
