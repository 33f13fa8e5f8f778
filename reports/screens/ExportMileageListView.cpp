/*
 * Shows a full-page list of types with a tick on the chosen one. create() stores the starting
 * type, builds the page and opens it; the table then asks this view for its rows, which come from
 * mileTypeArray_. A tap on a row moves the choice in mileType_, and the delegate hears it when
 * "Done" is tapped, just before the page closes.
 */
#include "reports/screens/ExportMileageListView.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "reports/screens/ReportScreenStyle.h"
#include "reports/screens/TickRow.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"

std::shared_ptr<ExportMileageListView> ExportMileageListView::create(CGRect frame, const std::string& mileType) {
    auto view = std::make_shared<ExportMileageListView>(Token{}, frame);
    view->mileType_ = mileType;
    // bgView_ must exist before createPopupView(), which takes the page's size from it and adds
    // the card to it.
    view->bgView_ = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    view->addSubview(view->bgView_);
    view->setClipsToBounds(true);
    view->createPopupView();
    PopupAnimator::openStandard(view->bgView_, view->popupView_);
    return view;
}

ExportMileageListView::ExportMileageListView(Token, CGRect frame) : UIView(frame) {}

void ExportMileageListView::createPopupView() {
    const CGSize size = bgView_->bounds().size;
    popupView_ = ReportScreenStyle::popupCard(CGRectMake(0, 0, size.width, size.height), 0, 0.25);
    bgView_->addSubview(popupView_);

    const CGFloat statusBar = AppConstants::statusBarHeight();
    // The card starts at the top of the page, so its bar is taller by the status bar: 44 + 50
    // gives 94. CustomRangeView passes 0 for this inset.
    auto bar = ReportScreenStyle::popupTitleBar(CGRectMake(0, 0, size.width, statusBar + 50), statusBar, "Select Type",
                                                "Done", 80, 0);
    std::weak_ptr<ExportMileageListView> weak = std::static_pointer_cast<ExportMileageListView>(shared_from_this());
    bar.done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    doneButton_ = bar.done;
    popupView_->addSubview(bar.bar);

    const CGFloat top = bar.bar->frame().size.height;
    // As wide as the page, which covers the whole window.
    tableView = ReportScreenStyle::insetGroupedTable(CGRectMake(0, top, size.width, size.height - 90));
    // The view owns the table, so the table gets weak pointers back to it.
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    popupView_->addSubview(tableView);
}

// Without a tap on a row this reports the type that was given to create().
void ExportMileageListView::saveButtonTapped() {
    if (auto listener = delegate.lock()) listener->didMileageTypeSelected(mileType_);
    closeView();
}

void ExportMileageListView::closeView() { PopupAnimator::closeStandard(shared_from_this(), bgView_, popupView_); }

long ExportMileageListView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(mileTypeArray_.size());
}

std::shared_ptr<UITableViewCell> ExportMileageListView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                              const NSIndexPath& indexPath) {
    const std::string& type = mileTypeArray_.at(static_cast<std::size_t>(indexPath.row));
    // The tick comes from comparing texts, so a mileType_ that is not in the list leaves all rows
    // without one.
    auto cell = TickRow::cell(table, type, type == mileType_);
    return ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
}

CGFloat ExportMileageListView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) {
    return 50;
}
// A grouped table can take a height of 0 as a request for its default gap, so a tiny positive
// value is used to close it.
CGFloat ExportMileageListView::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) { return 0.001; }
CGFloat ExportMileageListView::heightForFooterInSection(const std::shared_ptr<UITableView>&, long) { return 20; }

void ExportMileageListView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                    const NSIndexPath& indexPath) {
    // at() throws for an index outside the list, so an empty list is left alone.
    if (mileTypeArray_.empty()) return;
    mileType_ = mileTypeArray_.at(static_cast<std::size_t>(indexPath.row));
    // Draws the rows again, so that the old tick goes as the new one appears.
    table->reloadData();
}
