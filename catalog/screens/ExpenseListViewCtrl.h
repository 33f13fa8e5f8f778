/*
 * Declares the category list screen, which serves as data source and delegate for its table and as
 * listener for the category editor. Its table and button exist only once the view has loaded, and
 * its list of categories backs the rows one to one.
 */
#pragma once
#include <memory>

#include "catalog/screens/ExpCategoryView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "store/tables/ExpenseCategoryTable.h"

class UIButton;

// The settings screen "Expenses": the expense categories by icon, add, edit
// on a tap, delete on a swipe.
class ExpenseListViewCtrl : public UIViewController,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public ExpCategoryViewDelegate {
public:
    void viewDidLoad() override;
    // Call only after viewDidLoad(), since it uses the table made there.
    void fillList();
    void addCategoryTapped();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const ExpenseCategoryList& categories() const { return categories_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    // Tells the table that rows can be deleted; commitEditingStyle() then does the work.
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(const std::shared_ptr<UITableView>& tableView, UITableViewCellEditingStyle editingStyle,
                            const NSIndexPath& indexPath) override;

    // Both callbacks ignore the category they are given and read the list anew, because a new or
    // changed icon can alter the order of the rows.
    void didExpenseCategoryInserted(const std::shared_ptr<ExpenseCategory>&) override { fillList(); }
    void didExpenseCategoryUpdated(const std::shared_ptr<ExpenseCategory>&) override { fillList(); }

private:
    // A null category goes with isEdit false and means a new one.
    void openEditor(const std::shared_ptr<ExpenseCategory>& category, bool isEdit);

    // Index i is row i; change it only together with the table.
    ExpenseCategoryList categories_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> addButton_;
};
