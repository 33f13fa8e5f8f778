/*
 * Lists miles and deductions for one period, a section per entry with the total first.
 * selectedDate_ and filterType_ define the period; the navigator and the chooser each change one
 * of them, start the loader and schedule a reload a moment later. reloadTableData() reads the
 * entries again, swaps the list for a message when there are none and records a stamp of the
 * trips. The hosting controller has that stamp compared whenever it is about to appear, so
 * unchanged trips aren't read again.
 */
#include "reports/screens/YearToDateView.h"

#include <cstdio>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "reports/ReportFormats.h"
#include "shell/controls/MileageTypeColors.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

namespace {
// An empty map counts as 0. A std::map is ordered by key, so {"A": 3, "B": 9} gives 3 whatever the
// order of insertion.
double firstValue(const std::map<std::string, double>& values) { return values.empty() ? 0 : values.begin()->second; }
}  // namespace

std::shared_ptr<YearToDateView> YearToDateView::create(CGRect frame) {
    auto view = std::make_shared<YearToDateView>(Token{}, frame);
    // build() needs an owning shared_ptr for shared_from_this(), and reloadTableData() uses the
    // control, table, label and loader that build() makes, so the order is fixed.
    view->build();
    view->reloadTableData();
    return view;
}

YearToDateView::YearToDateView(Token, CGRect frame) : UIView(frame), selectedDate_(NSDate::date()) {}

void YearToDateView::build() {
    const CGSize size = bounds().size;
    if (filterType_.empty()) filterType_ = "Year";
    ytdCtrl_ = std::make_shared<YearToDateControl>();
    auto self = std::static_pointer_cast<YearToDateView>(shared_from_this());

    hReorderView_ = HistoryDateFilterView::create(CGRectMake(0, 0, AppConstants::appScreenWidth(), 40));
    hReorderView_->setDelegate_(self);
    hReorderView_->setFilterType(filterType_);
    addSubview(hReorderView_);

    noReportMsgLbl_ = ReportScreenStyle::label(CGRectMake((size.width - 200) / 2, (size.height - 80) / 2, 200, 80),
                                               "No Report for the selected date", 20);
    noReportMsgLbl_->setNumberOfLines(0);
    noReportMsgLbl_->setTextAlignment(NSTextAlignment::Center);
    noReportMsgLbl_->setTextColor(AppConstants::app_placeholder_color());
    addSubview(noReportMsgLbl_);

    const CGFloat top = CGRectGetMaxY(hReorderView_->frame()) + 10;
    tableView_ = ReportScreenStyle::insetGroupedTable(CGRectMake(0, top, AppConstants::appScreenWidth(), size.height - top));
    tableView_->setBackgroundView(std::make_shared<UIView>());
    tableView_->setContentInset(UIEdgeInsets{0, 0, 45, 0});
    tableView_->setSeparatorColor(UIColor::clearColor());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    addSubview(tableView_);

    // Added last so that it lies above the table; the first reloadTableData() stops it.
    loaderView_ = ZVLoaderView::create(CGRectMake((size.width - 90) / 2, (size.height - 90) / 2, 90, 90));
    addSubview(loaderView_);
    loaderView_->startLoader();
}

void YearToDateView::reloadTableData() {
    loaderView_->stopLoader();
    // Taken before the read: a trip changed in between leaves an older stamp, so the next check
    // reads again instead of missing it.
    readStamp_ = ShownTripsStamp::now();
    ytdCtrl_->setSelectedDate(selectedDate_);
    yearToDateArr_ = ytdCtrl_->getTripDataArr(selectedDate_, filterType_);
    tableView_->reloadData();
    noReportMsgLbl_->setHidden(!yearToDateArr_.empty());
    tableView_->setHidden(yearToDateArr_.empty());
}

void YearToDateView::reloadIfTripsChanged() {
    if (!(readStamp_ == ShownTripsStamp::now())) reloadTableData();
}

void YearToDateView::reloadLater() {
    std::weak_ptr<YearToDateView> weak = std::static_pointer_cast<YearToDateView>(shared_from_this());
    dispatch_after_main(kReloadDelay, [weak] {
        if (auto self = weak.lock()) self->reloadTableData();
    });
}

void YearToDateView::didDateChanged(NSDate date) {
    loaderView_->startLoader();
    selectedDate_ = date;
    reloadLater();
}

// The chooser goes on the window, so it can cover more than this view; a view that isn't in a
// window shows none.
void YearToDateView::didDateTapped() {
    auto window = this->window();
    if (!window) return;
    auto chooser =
        HistoryFilterView::create(AppConstants::appPageFrame(), AppConstants::statusBarHeight() + 50 + 44, filterType_);
    chooser->setDelegate_(std::static_pointer_cast<YearToDateView>(shared_from_this()));
    window->addSubview(chooser);
}

void YearToDateView::didFilterTypeSelected(const std::string& filterType) {
    loaderView_->startLoader();
    filterType_ = filterType;
    hReorderView_->setFilterType(filterType);
    reloadLater();
}

long YearToDateView::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    return static_cast<long>(yearToDateArr_.size());
}

long YearToDateView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return 2; }

// Section 0 is the total, so no mileage type is looked up for it; a type without a colour falls
// back to the same detail colour.
std::shared_ptr<UIColor> YearToDateView::sectionColor(long section) const {
    auto color = section == 0 ? nullptr
                              : MileageTypeColors::textColorOrNone(yearToDateArr_.at(section)->titleName_);
    return color ? color : AppConstants::app_tablecell_detail_text_color();
}

std::shared_ptr<UITableViewCell> YearToDateView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                       const NSIndexPath& indexPath) {
    auto cell = table->dequeueReusableCellWithIdentifier("kCell");
    const CGFloat width = table->bounds().size.width;
    // Labels are made once per cell and found again by tag; their text and the value's colour are
    // set on every pass, since a reused cell still carries another row's.
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "kCell");
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        auto title = ReportScreenStyle::label(CGRectMake(15, 0, width / 2, 50), "", 17);
        title->setTag(kTitleTag);
        title->setTextColor(AppConstants::app_tablecell_text_color());
        title->setNumberOfLines(2);
        title->setAdjustsFontSizeToFitWidth(true);
        cell->contentView()->addSubview(title);
        // In a table 300 wide the title spans 15 to 165 and the value 135 to 285; right alignment
        // keeps short amounts clear of the title.
        auto value = ReportScreenStyle::label(CGRectMake(width / 2 - 15, 0, width / 2, 50), "", 17);
        value->setTag(kValueTag);
        value->setTextAlignment(NSTextAlignment::Right);
        value->setAdjustsFontSizeToFitWidth(true);
        cell->contentView()->addSubview(value);
    }
    const auto& line = *yearToDateArr_.at(indexPath.section);
    auto title = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kTitleTag));
    auto value = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kValueTag));
    value->setTextColor(sectionColor(indexPath.section));
    if (indexPath.row == 0) {
        // Distances here are always in miles, whatever the unit setting.
        char miles[64];
        std::snprintf(miles, sizeof miles, "%0.2f mi", firstValue(line.milesDict_));
        title->setText("Miles");
        value->setText(miles);
    } else {
        // The key is the row's caption and its value the amount; both come from the map's first
        // entry, so they belong together. An empty map shows "Deduction" with an amount of 0.
        title->setText(line.deductionDict_.empty() ? "Deduction" : line.deductionDict_.begin()->first);
        value->setText(report_format::amount(report_format::currencySymbol(), firstValue(line.deductionDict_)));
    }
    return ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
}

CGFloat YearToDateView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) { return 50; }
CGFloat YearToDateView::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) { return 40; }
// The taller footer sets the total apart from the trips below it.
CGFloat YearToDateView::heightForFooterInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == 0 ? 50 : 10;
}

std::shared_ptr<UIView> YearToDateView::viewForHeaderInSection(const std::shared_ptr<UITableView>& table,
                                                               long section) {
    const CGFloat width = table->bounds().size.width;
    const auto& line = *yearToDateArr_.at(section);
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 40));
    // The total puts its title on the left and leaves the right blank; a trip shows its date on
    // the left, or nothing if it has none, and its type on the right.
    const std::string left =
        section == 0 ? line.titleName_ : (line.date_ ? ZVDateTimeUtils::stringFromDateWithTime(*line.date_) : "");
    auto leftLabel = ReportScreenStyle::label(CGRectMake(10, 5, width, 30), left, 17);
    leftLabel->setTextColor(AppConstants::app_tablecell_text_color());
    header->addSubview(leftLabel);
    auto rightLabel = ReportScreenStyle::label(CGRectMake(0, 5, width - 40, 30), section == 0 ? "" : line.titleName_, 17);
    rightLabel->setTextAlignment(NSTextAlignment::Right);
    if (auto color = MileageTypeColors::textColorOrNone(line.titleName_)) rightLabel->setTextColor(color);
    header->addSubview(rightLabel);
    return header;
}

void YearToDateViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    FIRAnalytics::logEventWithName("reports_year_to_date_screen");
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(AppConstants::app_background_color());
    setTitle("Year to Date Report");
    auto tabBar = tabBarController();
    // The bars are taken off the view's full height: 812 less bars of 44, 83 and 44 leaves 641 for
    // the list.
    const CGFloat height = view()->bounds().size.height - ReportScreenStyle::navigationBarHeight(*this) -
                           (tabBar ? tabBar->tabBar()->frame().size.height : 0) - AppConstants::statusBarHeight();
    ytdView_ = YearToDateView::create(CGRectMake(0, 0, AppConstants::appScreenWidth(), height));
    view()->addSubview(ytdView_);
    ReportScreenStyle::addBackButton(*this, 80);
}

void YearToDateViewCtrl::viewWillAppear(bool animated) {
    // UIKit also calls this after the first load; if no trip changed since, the stamp still
    // matches and the list isn't read a second time.
    UIViewController::viewWillAppear(animated);
    // A trip changed on another page (its type, distance...) counts as it is now.
    if (ytdView_) ytdView_->reloadIfTripsChanged();
}

void YearToDateViewCtrl::backButtonTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
