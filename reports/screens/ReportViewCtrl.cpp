/*
 * Shows a fixed three-row menu and pushes a new screen for the row tapped. viewDidLoad fills the
 * title and image lists and builds the table, which then asks this object for its row count, cells
 * and heights. Titles, images and the cases of the selection switch are tied together by row
 * number alone, so a new entry has to go in at the same position in all three.
 */
#include "reports/screens/ReportViewCtrl.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "reports/screens/ExportReportViewCtrl.h"
#include "reports/screens/ReportExpenseViewController.h"
#include "reports/screens/ReportScreenStyle.h"
#include "reports/screens/YearToDateView.h"
#include "shell/controls/TemplateImage.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"

void ReportViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_background_color());
    // Keeps the content from running under the bars, so the table can start at y 0 without its top
    // being covered.
    setEdgesForExtendedLayout(UIRectEdgeNone);
    setTitle("Reports");
    titleLabelArr_ = {"Export PDF/CSV Report", "Year to Date Report", "Top Expense Report"};
    titleImageArr_ = {UIImage::imageNamed("r_export"), UIImage::imageNamed("r_ytd"),
                      UIImage::imageNamed("r_topExpenses")};
    auto tabBar = tabBarController();
    // What the bars leave over: a view 812 high with bars of 44 and 83 and a status bar of 44
    // gives 641. Without a tab bar controller nothing is taken off for it.
    const CGFloat height = view()->bounds().size.height - ReportScreenStyle::navigationBarHeight(*this) -
                           (tabBar ? tabBar->tabBar()->frame().size.height : 0) - AppConstants::statusBarHeight();
    tableView = ReportScreenStyle::insetGroupedTable(CGRectMake(0, 0, AppConstants::appScreenWidth(), height));
    auto self = std::static_pointer_cast<ReportViewCtrl>(shared_from_this());
    tableView->setDataSource(self);
    tableView->setDelegate(self);
    view()->addSubview(tableView);
}

long ReportViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(titleLabelArr_.size());
}

std::shared_ptr<UITableViewCell> ReportViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                       const NSIndexPath& indexPath) {
    auto cell = table->dequeueReusableCellWithIdentifier("kCellIdentififer");
    const CGFloat width = table->bounds().size.width;
    // The parts that are the same in each row are made once here. Whatever depends on the row is
    // set further down on every call, because a reused cell still carries another row's content.
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "kCellIdentififer");
        auto icon = std::make_shared<UIImageView>();
        icon->setTag(kIconTag);
        cell->contentView()->addSubview(icon);
        auto title = ReportScreenStyle::label(CGRectMake(50, 0, width - 45, 50), "", 17);
        title->setTag(kTitleTag);
        title->setTextColor(AppConstants::app_tablecell_text_color());
        cell->contentView()->addSubview(title);
        auto arrowImage = UIImage::imageNamed("rightArrow");
        // The fallback size keeps the sums valid without an image: at a table width of 375 the
        // arrow lands at x 352 and y 18.5.
        const CGSize arrow = arrowImage ? arrowImage->size() : CGSizeMake(8, 13);
        auto accessory = std::make_shared<UIImageView>(
            CGRectMake(width - 15 - arrow.width, (50 - arrow.height) / 2, arrow.width, arrow.height));
        accessory->setImage(arrowImage);
        cell->setAccessoryView(accessory);
    }
    ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto icon = std::dynamic_pointer_cast<UIImageView>(cell->contentView()->viewWithTag(kIconTag));
    const auto& image = titleImageArr_.at(row);
    // Shown at 90 % of its own size, in the theme colour whatever the file's colours.
    const CGSize size = image ? image->size() : CGSizeMake(24, 24);
    // Centred in the 50-point row: an image 24 high is drawn 21.6 high, starting at y 14.2.
    icon->setFrame(CGRectMake(10, (50 - 0.9 * size.height) / 2, 0.9 * size.width, 0.9 * size.height));
    icon->setImage(templateImageWithColor(image, AppConstants::app_theme_color()));
    std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kTitleTag))->setText(titleLabelArr_.at(row));
    return cell;
}

// The title's height and the centring of icon and arrow assume this same 50, so they must change
// together.
CGFloat ReportViewCtrl::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) { return 50; }
CGFloat ReportViewCtrl::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) { return 20; }

void ReportViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // A fresh screen is made on each tap, so nothing carries over from an earlier visit. A row
    // without a case leaves before the push.
    std::shared_ptr<UIViewController> next;
    switch (indexPath.row) {
        case 0: next = std::make_shared<ExportReportViewCtrl>(); break;
        case 1: next = std::make_shared<YearToDateViewCtrl>(); break;
        case 2: next = std::make_shared<ReportExpenseViewController>(); break;
        default: return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}
