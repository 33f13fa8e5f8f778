#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"

#include "catalog/screens/ExpenseDetailsView.h"
#include "reports/ExportTripData.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/TripListView.h"
#include "store/CatalogRecords.h"
#include "store/TripDataEx.h"

class UIButton;
class UILabel;

// The expenses of one trip, largest first: their ring chart above a list of at
// most eight rows (icon, category, amount). A row opens the expense editor; a
// saved edit is stored with the trip's new total and the view is rebuilt.
class TopExpenseView : public UIView,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public TripListViewDelegate,
                       public ExpenseDetailsViewDelegate {
    struct Token {};

public:
    static constexpr long kMaxRows = 8;

    static std::shared_ptr<TopExpenseView> create(CGRect frame, const std::shared_ptr<TripDataEx>& trip);
    TopExpenseView(Token, CGRect frame);

    void refreshView();
    void updateData();
    void didTripSelected(const std::shared_ptr<ExportTripData>& trip) override;
    void didSaveTripExpense(const std::shared_ptr<ExpenseData>& expense) override;
    void didCancelTripExpense() override;
    // Stores the edit with its trip's new total; an expense deleted meanwhile
    // stores nothing. Either way the view shows the store again.
    void didUpdateTripExpense(const std::shared_ptr<ExpenseData>& expense) override;
    static std::vector<std::shared_ptr<UIColor>> getSliceColors() { return PieChartView::getSliceColors(); }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    static constexpr long kIconTag = 1;
    static constexpr long kNameTag = 2;
    static constexpr long kAmountTag = 3;

    std::shared_ptr<ExportTripData> expTripData_;
    std::vector<std::shared_ptr<ExpenseData>> topExpDataArr_;
    std::vector<std::shared_ptr<UIColor>> legendColorArr_;
    std::shared_ptr<PieChartView> pieChartVc_;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> tripListBtn_;
    std::shared_ptr<UILabel> noExpenseLbl_;

private:
    void build(const std::shared_ptr<TripDataEx>& trip);
};
