/*
 * Shows one trip's expenses as a chart above a list of the largest, or a notice when there are
 * none. create() builds the subviews and then loads the data; updateData() reads the store, sorts
 * the expenses and feeds the chart, heading, notice and scroll size. refreshView() does the same
 * and then reloads chart and table, and both a newly picked trip and an edited expense end there.
 * Chart and rows share topExpDataArr_, so they must be reloaded together whenever it changes.
 */
#include "reports/screens/TopExpenseView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "reports/ReportFormats.h"
#include "reports/TripExpenseEdit.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"
#include "store/ExpenseIconContainer.h"
#include "store/logging/FileLogger.h"
#include "store/tables/ExpenseDataTable.h"

namespace {
// An expense without an amount counts as 0, so it sorts below the positive ones and adds nothing
// to the chart.
double amountOf(const ExpenseData& expense) { return expense.amount_ ? expense.amount_->doubleValue() : 0; }
}  // namespace

// Made in two steps because build() calls shared_from_this(), which works only once a shared_ptr
// owns the object. updateData() comes last, as it writes to the views build() makes.
std::shared_ptr<TopExpenseView> TopExpenseView::create(CGRect frame, const std::shared_ptr<TripDataEx>& trip) {
    auto view = std::make_shared<TopExpenseView>(Token{}, frame);
    view->build(trip);
    view->updateData();
    return view;
}

TopExpenseView::TopExpenseView(Token, CGRect frame) : UIView(frame) {}

void TopExpenseView::build(const std::shared_ptr<TripDataEx>& trip) {
    const CGSize size = bounds().size;
    legendColorArr_ = getSliceColors();
    auto self = std::static_pointer_cast<TopExpenseView>(shared_from_this());

    scrollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, size.width, size.height));
    scrollView->setAlwaysBounceVertical(true);
    scrollView->setShowsVerticalScrollIndicator(false);
    addSubview(scrollView);

    pieChartVc_ = PieChartView::create(CGRectMake(0, 20, size.width, 220));
    pieChartVc_->setBackgroundColor(UIColor::clearColor());
    pieChartVc_->setSliceColors(legendColorArr_);
    scrollView->addSubview(pieChartVc_);

    // Starts where the chart ends (20 + 220) and has room for the full kMaxRows. Its own scrolling
    // is off, so the outer scroll view moves chart and rows as one.
    tableView = ReportScreenStyle::insetGroupedTable(CGRectMake(0, 240, size.width, 50 * kMaxRows));
    tableView->setScrollEnabled(false);
    tableView->setDataSource(self);
    tableView->setDelegate(self);
    scrollView->addSubview(tableView);

    // A child of this view and not of the scroll view, so the heading stays put while the content
    // passes beneath it. The inset set below, 30 points, keeps the chart from starting behind it.
    tripListBtn_ = std::make_shared<UIButton>(CGRectMake(10, 0, size.width - 20, 30));
    tripListBtn_->titleLabel()->setFont(ReportScreenStyle::avenir(20));
    tripListBtn_->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    tripListBtn_->setBackgroundColor(AppConstants::app_background_color());
    addSubview(tripListBtn_);
    const CGFloat headerBottom = CGRectGetMaxY(tripListBtn_->frame());
    scrollView->setContentInset(UIEdgeInsets{headerBottom, 0, 0, 0});
    // Scrolled to the top of the inset, as a scroll view starts.
    scrollView->setContentOffset(CGPointMake(0, -headerBottom));

    // A trip that already has an id is kept. With a null trip, or one without tData_, an empty
    // record stands in, so later code can read the id and name without a null check.
    if (!expTripData_ || expTripData_->t_id_.empty()) {
        expTripData_ = std::make_shared<ExportTripData>();
        if (trip && trip->tData_) {
            expTripData_->t_id_ = trip->tData_->t_id_;
            expTripData_->t_name_ = trip->tData_->mileageRate_;
        }
    }
    noExpenseLbl_ = ReportScreenStyle::label(
        CGRectMake(15, (size.height - 100) / 3, size.width - 30, 100),
        "No Expenses tracked for this \"" + expTripData_->t_name_ + "\" trip!", 20);
    // Zero means as many lines as the text needs, which a long trip name may call for.
    noExpenseLbl_->setNumberOfLines(0);
    noExpenseLbl_->setTextColor(AppConstants::app_placeholder_color());
    noExpenseLbl_->setTextAlignment(NSTextAlignment::Center);
    scrollView->addSubview(noExpenseLbl_);
}

void TopExpenseView::refreshView() {
    // Has to come before the reloads, since the table asks for rows from the list that this call
    // replaces.
    updateData();
    pieChartVc_->reloadData();
    tableView->reloadData();
}

void TopExpenseView::updateData() {
    auto expenses = ExpenseDataTable().getList(expTripData_->t_id_);
    topExpDataArr_.assign(expenses.begin(), expenses.end());
    // Chart and notice are shown in turn, never both. The notice text is set again because the
    // trip may have changed since build().
    const bool any = !topExpDataArr_.empty();
    pieChartVc_->setHidden(!any);
    noExpenseLbl_->setHidden(any);
    noExpenseLbl_->setText("No Expenses tracked for this \"" + expTripData_->t_name_ + "\" trip!");
    tripListBtn_->setTitle(any ? expTripData_->t_name_ : "", UIControlStateNormal);
    // Largest first; equal amounts keep the store's order, so slice i and row i
    // are always the same expense.
    std::stable_sort(topExpDataArr_.begin(), topExpDataArr_.end(),
                     [](const auto& a, const auto& b) { return amountOf(*a) > amountOf(*b); });
    std::vector<double> slices;
    // Expenses past kMaxRows get a slice too although they have no row, so the chart stands for
    // the whole trip and the list for its largest amounts.
    for (const auto& expense : topExpDataArr_) slices.push_back(static_cast<float>(amountOf(*expense)));
    pieChartVc_->setSlices(slices);
    const long rows = std::min<long>(static_cast<long>(topExpDataArr_.size()), kMaxRows);
    const CGRect chart = pieChartVc_->frame();
    // Sized to the rows in use and not to the table's full height: the chart ends at 240, so 3
    // rows give 240 + 150 + 30 = 420.
    scrollView->setContentSize(CGSizeMake(bounds().size.width, CGRectGetMaxY(chart) + 50 * rows + 30));
}

void TopExpenseView::didTripSelected(const std::shared_ptr<ExportTripData>& trip) {
    // A null trip leaves the current one on screen.
    if (!trip) return;
    expTripData_ = trip;
    refreshView();
}

void TopExpenseView::didSaveTripExpense(const std::shared_ptr<ExpenseData>&) {}

void TopExpenseView::didCancelTripExpense() {}

void TopExpenseView::didUpdateTripExpense(const std::shared_ptr<ExpenseData>& expense) {
    // A failed store is only logged. The refresh runs either way, so an expense that is gone drops
    // out of the list and a changed amount moves to its new place in the order.
    if (!storeEditedExpense(expense))
        FileLogger::instance().writeToTextFileWithText("Expense no longer stored; the list is read again");
    refreshView();
}

long TopExpenseView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    // The same cap as in updateData(); if the two differed, the scroll height would no longer fit
    // the rows.
    return std::min<long>(static_cast<long>(topExpDataArr_.size()), kMaxRows);
}

std::shared_ptr<UITableViewCell> TopExpenseView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                       const NSIndexPath& indexPath) {
    auto cell = table->dequeueReusableCellWithIdentifier("kCell");
    const CGFloat width = table->bounds().size.width;
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, "kCell");
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        auto icon = std::make_shared<UIImageView>();
        icon->setTag(kIconTag);
        cell->contentView()->addSubview(icon);
        // Starts with an empty frame because the name's frame is set on each call below, as is the
        // icon's.
        auto name = ReportScreenStyle::label(CGRectZero, "", 17);
        name->setTag(kNameTag);
        cell->contentView()->addSubview(name);
        auto amount = ReportScreenStyle::label(CGRectMake(width / 2, 0, width / 2 - 35, 50), "", 17);
        amount->setTag(kAmountTag);
        amount->setTextColor(AppConstants::app_tablecell_detail_text_color());
        amount->setTextAlignment(NSTextAlignment::Right);
        amount->setAdjustsFontSizeToFitWidth(true);
        cell->contentView()->addSubview(amount);
    }
    ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
    // The row number indexes the sorted list directly, which holds as long as the table is
    // reloaded after each change to it.
    const auto& expense = topExpDataArr_.at(static_cast<std::size_t>(indexPath.row));
    auto name = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kNameTag));
    name->setFrame(CGRectMake(50, 0, (width - 30) / 2, 50));
    name->setTextColor(AppConstants::app_tablecell_text_color());
    name->setText(expense->categoryName_);
    auto icon = std::dynamic_pointer_cast<UIImageView>(cell->contentView()->viewWithTag(kIconTag));
    icon->setFrame(CGRectMake(10, 12.5, 25, 25));
    // A missing icon index falls back to 0. When no name is found the image is cleared, so a
    // reused cell does not keep another expense's icon.
    auto iconName = ExpenseIconContainer::sharedInstance().getImageFrom(static_cast<int>(expense->iconIndex_.value_or(0)));
    icon->setImage(iconName ? UIImage::imageNamed(*iconName) : nullptr);
    auto amount = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kAmountTag));
    amount->setText(report_format::amount(report_format::currencySymbol(), amountOf(*expense)));
    return cell;
}

CGFloat TopExpenseView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) { return 50; }
// Not 0, because a grouped table takes a zero height as a request for its default spacing; the
// tiny value all but removes the gap.
CGFloat TopExpenseView::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) { return 0.001; }
CGFloat TopExpenseView::heightForFooterInSection(const std::shared_ptr<UITableView>&, long) { return 0.001; }

void TopExpenseView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    FileLogger::instance().writeToTextFileWithText("Index Row " + std::to_string(indexPath.row));
    // The row's rectangle is in the table's coordinates; the conversion adds the table's position
    // in the scroll view, so a row at y 100 becomes y 340. The anchor is a point without size, 30
    // points in from the row's width.
    const CGRect row = table->convertRect(table->rectForRowAtIndexPath(indexPath), table->superview());
    const CGRect anchor = CGRectMake(row.size.width - 30, row.origin.y, 0, 0);
    auto keyWindow = AppConstants::keyWindow();
    // The editor is placed in the key window, so without one there is nowhere to show it and the
    // tap ends here.
    if (!keyWindow) return;
    auto editor = ExpenseDetailsView::create(keyWindow->bounds(), anchor,
                                             topExpDataArr_.at(static_cast<std::size_t>(indexPath.row)));
    // Delegate and edit mode are set before the editor joins the window, so it is fully set up
    // when it appears. A saved change comes back through didUpdateTripExpense().
    editor->setDelegate(std::static_pointer_cast<TopExpenseView>(shared_from_this()));
    editor->setIsEdit_(true);
    keyWindow->addSubview(editor);
}
