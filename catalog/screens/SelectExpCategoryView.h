/*
 * Declares a category picker and the listener it reports to. The picker is its table's data source
 * and delegate, and also the delegate of the editor it opens for a new category, so taps and
 * insertions both end up in the same ticked category. The listener is held weakly and may go away
 * before the popup does.
 */
#pragma once
#include <memory>

class UIButton;
#include <string>

#include "catalog/screens/CatalogPopup.h"
#include "catalog/screens/ExpCategoryView.h"
#include "platform/ui/UITableView.h"
#include "store/tables/ExpenseCategoryTable.h"

// After Done a listener gets the selection call first and the cancel call later, when the closing
// ends, so the cancel call alone does not mean that nothing was chosen.
class SelectExpCategoryViewDelegate {
public:
    virtual ~SelectExpCategoryViewDelegate() = default;
    // Done: the ticked category, or nothing when none is ticked.
    virtual void didSelectExpenseCategory(const std::shared_ptr<ExpenseCategory>& category) = 0;
    // At the end of every closing.
    virtual void didCancelExpenseCategory() {}
};

// The "Select a Category" popup: every stored category with its icon, the
// current one ticked, "+" to make a new one; Done reports the ticked one.
class SelectExpCategoryView : public CatalogPopup,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public ExpCategoryViewDelegate {
public:
    // initWithFrame:andCategoryName: (create() also builds, opens and loads).
    SelectExpCategoryView(CGRect frame, std::string categoryName);
    // Use this rather than the constructor, which only stores its arguments and leaves the popup
    // without a table.
    static std::shared_ptr<SelectExpCategoryView> create(CGRect frame, const std::string& categoryName);

    void setDelegate(std::weak_ptr<SelectExpCategoryViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Reads the categories afresh and needs the table to exist, so it must run after build().
    void loadCategories();
    void saveButtonTapped();
    void addCategoryTapped();

    const std::shared_ptr<ExpenseCategory>& expCategory_() const { return expCategory_m; }
    const ExpenseCategoryList& categories() const { return categories_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    // Nearly zero instead of zero, because a grouped table takes a zero height as a request for
    // its default header space.
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) override { return 0.001; }
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>&, long) override { return 20; }

    void didExpenseCategoryInserted(const std::shared_ptr<ExpenseCategory>& category) override;
    // Nothing to do: the editor opened from here is only given new categories.
    void didExpenseCategoryUpdated(const std::shared_ptr<ExpenseCategory>&) override {}

private:
    void build();
    void didClose() override;

    // The name to tick at the next load. An insertion changes it, a row tap does not.
    std::string categoryName_;
    ExpenseCategoryList categories_;
    // Null until a load finds the name or a row is tapped.
    std::shared_ptr<ExpenseCategory> expCategory_m;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> addButton_;
    std::weak_ptr<SelectExpCategoryViewDelegate> delegate_;
};
