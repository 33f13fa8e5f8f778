/*
 * Declares a popup that serves as data source and delegate of its own table and as listener of the
 * expense editor it opens. Expenses and pending changes are held by shared pointer, so what the
 * popup changes is seen by whoever supplied them, even before Done. Both start as empty lists,
 * which lets the popup work before the setters are called.
 */
#pragma once
#include <memory>

class UIButton;

#include "catalog/screens/CatalogPopup.h"
#include "catalog/screens/ExpenseDetailsView.h"
#include "platform/foundation/Decimal.h"
#include "platform/ui/UITableView.h"
#include "store/CatalogRecords.h"

// Receives the outcome of Done in two calls, first the expenses with their total and then the
// pending changes.
class ShowTripExpenseViewDelegate {
public:
    virtual ~ShowTripExpenseViewDelegate() = default;
    // Both arguments are references into the popup's call, so copy whatever must outlast it.
    virtual void didShowTripExpenseArray(const ExpenseList& expenses, const Decimal& totalExpense) = 0;
    virtual void didConsolidatedExpenseListUpdated(const std::shared_ptr<ConsolidatedExpenseList>& pending) = 0;
};

// The trip editor's "Expenses" popup: the trip's expenses, add, edit and
// swipe-delete, all kept as pending changes of the trip until it is saved.
// Done hands back the expenses, their total and the pending changes.
class ShowTripExpenseView : public CatalogPopup,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public ExpenseDetailsViewDelegate {
public:
    // initWithFrame:rectFrame: (create() also builds and opens).
    explicit ShowTripExpenseView(CGRect frame);
    static std::shared_ptr<ShowTripExpenseView> create(CGRect frame, CGRect rectFrame);

    void setDelegate(std::weak_ptr<ShowTripExpenseViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The trip's own list, changed in place (the caller reads it back after Done).
    void setExpenseDataList(std::shared_ptr<ExpenseList> expenses);
    // The object is shared and later written to without a null test, so the caller must pass a
    // real one.
    void setConsolidatedExpenseList(std::shared_ptr<ConsolidatedExpenseList> pending) { pending_ = std::move(pending); }

    void addExpenseTapped();
    void saveButtonTapped();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }
    const ExpenseList& expenses() const { return *expenses_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) override { return 20; }
    // Grouped tables in UIKit take a height of 0 as a request for the default, so a tiny positive
    // value is used to make the footer vanish.
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>&, long) override { return 0.001; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    // Tells the table that rows can be deleted by swiping; the work is done in commitEditingStyle.
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(const std::shared_ptr<UITableView>& tableView, UITableViewCellEditingStyle editingStyle,
                            const NSIndexPath& indexPath) override;

    void didSaveTripExpense(const std::shared_ptr<ExpenseData>& expense) override;
    void didUpdateTripExpense(const std::shared_ptr<ExpenseData>& expense) override;
    void didCancelTripExpense() override;

private:
    void build();

    std::shared_ptr<ExpenseList> expenses_ = std::make_shared<ExpenseList>();
    std::shared_ptr<ConsolidatedExpenseList> pending_ = std::make_shared<ConsolidatedExpenseList>();
    // Row last opened for editing, or -1 before the first. It ties the editor's answer to the
    // entry it replaces.
    long selectedIndex_ = -1;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> addButton_;
    // Weak, so the popup does not keep its listener alive; Done locks it before use.
    std::weak_ptr<ShowTripExpenseViewDelegate> delegate_;
};
