#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Decimal.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/TopExpenseView.h"

// One top-expense line and one top-mileage line of a summary.
struct TopExpenseData {
    std::string name_;
    OptDecimal amount_;
    std::optional<long> iconIndex_;
};
struct TopMileageData {
    std::string name_;
    OptDecimal amount_;
};

// "Expense Break up" as a full screen: one trip's top-expense view, read
// again each time the screen shows. The owner hands the trip before showing it.
class TopExpensesViewCtrl : public UIViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setTripDataEx(const std::shared_ptr<TripDataEx>& trip);
    void showTopExpenseView(const std::shared_ptr<TripDataEx>& trip);
    void backButtonTapped();

    std::shared_ptr<TopExpenseView> topExpView;
};

// "Top Expenses": a ring chart above a legend of mileage types. Nothing fills
// its legend, so it shows an empty chart and no rows.
class MileageTypeReportViewCtrl : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    static std::vector<std::shared_ptr<UIColor>> getSliceColors() { return PieChartView::getSliceColors(); }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::vector<std::shared_ptr<TopMileageData>> mileageTypeArr_;
    std::vector<std::shared_ptr<UIColor>> legendColorArr_;
    std::shared_ptr<PieChartView> pieChartVc_;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UITableView> tableView;
};

// A plain screen with no content of its own.
class MileageDeductionReportViewCtrl : public UIViewController {};
