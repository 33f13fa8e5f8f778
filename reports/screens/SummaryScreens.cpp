/*
 * Holds two summary screens. The first wraps a TopExpenseView for one trip: handing over the trip
 * builds that view, and each later appearance has it read its data again. The second stacks a
 * chart and a legend table in one scroll view, with positions and heights worked out once when the
 * view loads, and reloads the chart after the screen has appeared.
 */
#include "reports/screens/SummaryScreens.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"

void TopExpensesViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_background_color());
    setTitle("Expense Break up");
    ReportScreenStyle::addBackButton(*this, 80);
}

void TopExpensesViewCtrl::setTripDataEx(const std::shared_ptr<TripDataEx>& trip) { showTopExpenseView(trip); }

void TopExpensesViewCtrl::showTopExpenseView(const std::shared_ptr<TripDataEx>& trip) {
    auto tabBar = tabBarController();
    // Worked out once per call from the bars the screen has at that moment; the view is not
    // resized here if they change later.
    const CGFloat height = view()->bounds().size.height - ReportScreenStyle::navigationBarHeight(*this) -
                           (tabBar ? tabBar->tabBar()->frame().size.height : 0) - 20;
    // Replacing the pointer alone would leave the former view on screen, because its superview
    // still holds it.
    if (topExpView) topExpView->removeFromSuperview();
    topExpView = TopExpenseView::create(CGRectMake(0, 0, AppConstants::appScreenWidth(), height), trip);
    view()->addSubview(topExpView);
}

void TopExpensesViewCtrl::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Null until a trip has been handed over. The refresh picks up expenses changed while another
    // screen was in front.
    if (topExpView) topExpView->refreshView();
}

void TopExpensesViewCtrl::backButtonTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void MileageTypeReportViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_background_color());
    setEdgesForExtendedLayout(UIRectEdgeNone);
    setTitle("Top Expenses");
    const CGFloat width = AppConstants::appScreenWidth();
    scrollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, width, view()->bounds().size.height));
    scrollView->setAlwaysBounceVertical(true);
    scrollView->setContentInset(UIEdgeInsets{0, 0, 10, 0});
    scrollView->setShowsVerticalScrollIndicator(false);
    view()->addSubview(scrollView);
    // Added to the screen's view after the scroll view, so it stays fixed over the top 40 points
    // and the content scrolls beneath it. The chart starts at y 40, just below the band.
    auto band = std::make_shared<UIView>(CGRectMake(0, 0, width, 40));
    band->setBackgroundColor(AppConstants::app_background_color());
    view()->addSubview(band);

    // The height follows the width: 320 wide gives 250 high.
    pieChartVc_ = PieChartView::create(CGRectMake(0, 40, width, width * 0.78125));
    pieChartVc_->setBackgroundColor(UIColor::clearColor());
    pieChartVc_->setSlices({});
    pieChartVc_->setSliceColors(legendColorArr_);
    scrollView->addSubview(pieChartVc_);

    const CGFloat top = CGRectGetMaxY(pieChartVc_->frame()) + 20;
    // Tall enough for every row, because the table's own scrolling is off and the outer scroll
    // view moves it: 5 entries give 200. The count is read only here, so the list has to be filled
    // before the view loads.
    tableView = std::make_shared<UITableView>(
        CGRectMake(0, top, width, 40 * static_cast<CGFloat>(mileageTypeArr_.size())), UITableViewStylePlain);
    tableView->setBackgroundView(std::make_shared<UIView>());
    tableView->setBackgroundColor(UIColor::clearColor());
    auto self = std::static_pointer_cast<MileageTypeReportViewCtrl>(shared_from_this());
    tableView->setDataSource(self);
    tableView->setDelegate(self);
    tableView->setTableFooterView(std::make_shared<UIView>());
    tableView->setContentInset(UIEdgeInsets{0, 0, 50, 0});
    tableView->setScrollEnabled(false);
    scrollView->addSubview(tableView);
    const CGRect list = tableView->frame();
    // At a width of 320 the chart ends at 290 and the table starts at 310; with 5 rows it ends at
    // 510, and the content height becomes 601.8.
    scrollView->setContentSize(CGSizeMake(width, (list.origin.y + list.size.height) * 1.18));
}

void MileageTypeReportViewCtrl::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    pieChartVc_->reloadData();
}

long MileageTypeReportViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(mileageTypeArr_.size());
}

std::shared_ptr<UITableViewCell> MileageTypeReportViewCtrl::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "kCell");
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    const CGFloat width = table->bounds().size.width;
    // Half the side as corner radius turns the square into a circle, and y 12.5 centres it in a
    // 40-point row.
    auto dot = std::make_shared<UIView>(CGRectMake(15, 12.5, 15, 15));
    dot->layer()->setCornerRadius(7.5);
    // Colours repeat when there are more rows than colours: with 3 colours, row 4 takes colour 1.
    // The check also prevents a remainder by zero.
    if (!legendColorArr_.empty())
        dot->setBackgroundColor(legendColorArr_[static_cast<std::size_t>(indexPath.row) % legendColorArr_.size()]);
    cell->contentView()->addSubview(dot);
    auto name = ReportScreenStyle::label(CGRectMake(45, 0, (width - 30) / 2, 50), "", 17);
    name->setTag(1);
    name->setTextColor(AppConstants::app_tablecell_text_color());
    cell->contentView()->addSubview(name);
    // The amount's right edge stays 15 points from the table's: at 320 wide it runs from 160 to
    // 305.
    const CGFloat x = width / 2 - 15;
    auto amount = ReportScreenStyle::label(CGRectMake(width - x - 15, 0, x, 50), "", 17);
    amount->setTag(2);
    amount->setTextColor(AppConstants::app_tablecell_detail_text_color());
    amount->setTextAlignment(NSTextAlignment::Right);
    cell->contentView()->addSubview(amount);
    return ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
}

// Must match the 40 used for the table's height in viewDidLoad; taller rows would be cut off, as
// the table cannot scroll.
CGFloat MileageTypeReportViewCtrl::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) {
    return 40;
}
