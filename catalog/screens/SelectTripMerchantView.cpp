/*
 * Lets the user tick which stored merchants belong to a trip. refresh() joins two sources into
 * rows_: all merchants from the table, and the trip's list, which decides the starting ticks. Row
 * taps change only rows_; Done turns the rows back into the trip's list and into a pair of insert
 * and remove lists, gives both to the listener and closes the view. Adding and editing merchants
 * is left to a MerchantEditing object, which exists once setParentViewCtrl() has been called and
 * calls refresh() back.
 */
#include "catalog/screens/SelectTripMerchantView.h"

#include <algorithm>

#include "catalog/screens/CatalogLook.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/tables/MerchantDataTable.h"

SelectTripMerchantView::SelectTripMerchantView(CGRect frame) : UIView(frame) {}

// The second rectangle is not used. build() must come before refresh(), which needs the table and
// the hint, and neither can run in the constructor because build() calls shared_from_this().
std::shared_ptr<SelectTripMerchantView> SelectTripMerchantView::create(CGRect frame, CGRect) {
    auto view = std::make_shared<SelectTripMerchantView>(frame);
    view->build();
    view->refresh();
    PopupAnimator::openStandard(nullptr, view);
    return view;
}

void SelectTripMerchantView::build() {
    setBackgroundColor(AppConstants::app_background_color());
    setClipsToBounds(true);
    const CGFloat W = bounds().size.width, H = bounds().size.height, S = AppConstants::statusBarHeight();
    addSubview(CatalogLook::titleBar(CGRectMake(0, 0, W, S + 50), CGRectMake(65, S, W - 130, 50), "Merchants",
                                     CatalogLook::avenirMedium(18)));
    std::weak_ptr<SelectTripMerchantView> weak = std::static_pointer_cast<SelectTripMerchantView>(shared_from_this());
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(W - 80), S, 80, 50), "Done");
    done->setAnswersEscape();  // its only way out
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    addSubview(done);
    tableView_ = std::make_shared<UITableView>(CGRectMake(0, S + 50, W, H - S),
                                               UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    tableView_->setRowHeight(50);
    auto self = std::static_pointer_cast<SelectTripMerchantView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    addSubview(tableView_);
    // Placed from the bottom edge, with the hint 60 above it. In a 375 by 667 view with a 20 high
    // status bar, the button starts at x 112.5 and y 527, and the hint at y 467.
    addButton_ = CatalogLook::addButton(CGRectMake((W - 150) / 2, H - 120 - S, 150, 120), "Add a Merchant");
    addButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto picker = weak.lock()) picker->addMerchant();
    });
    addSubview(addButton_);
    hint_ = CatalogLook::emptyHint(CGRectMake(15, addButton_->frame().origin.y - 60, W - 30, 60),
                                   "Create a Merchant by tapping '+' button below");
    addSubview(hint_);
}

// Until this is called, the add and info buttons do nothing, as both check editing_. The callback
// holds the picker weakly, since the picker owns the object that keeps the callback.
void SelectTripMerchantView::setParentViewCtrl(std::weak_ptr<ZVParentViewController> parent) {
    std::weak_ptr<SelectTripMerchantView> weak = std::static_pointer_cast<SelectTripMerchantView>(shared_from_this());
    editing_ = std::make_shared<MerchantEditing>(parent, [weak] {
        if (auto picker = weak.lock()) picker->refresh();
    });
    addSubview(editing_->sm_handler_());
}

// Keeps the caller's list object itself, not a copy, so Done rewrites the list the caller holds. A
// null list becomes an empty one, which lets the other methods use the pointer without a check.
void SelectTripMerchantView::setMerchantLIst(std::shared_ptr<MerchantList> merchants) {
    merchantList_ = merchants ? std::move(merchants) : std::make_shared<MerchantList>();
    refresh();
}

void SelectTripMerchantView::refresh() {
    merchantArr_ = MerchantDataTable().getAll();
    rows_.clear();
    for (const auto& merchant : merchantArr_) {
        // Matches by id, because the trip's merchants and the freshly read ones need not be the
        // same objects. With stored ids 1, 2 and 3 and a trip list holding 2, only the second row
        // starts ticked. Null entries in the trip's list are skipped.
        const bool onTrip = std::any_of(merchantList_->begin(), merchantList_->end(),
                                        [&](const auto& linked) { return linked && linked->m_id_ == merchant->m_id_; });
        rows_.push_back({merchant, onTrip});
    }
    CatalogLook::showHint(hint_, merchantArr_.empty());
    tableView_->reloadData();
}

long SelectTripMerchantView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(rows_.size());
}

std::string SelectTripMerchantView::titleForHeaderInSection(const std::shared_ptr<UITableView>&, long) {
    return merchantArr_.empty() ? "" : "Select merchants";
}

CGFloat SelectTripMerchantView::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) {
    // With no merchants there is no header text, so the header shrinks to a plain gap of 20.
    return merchantArr_.empty() ? 20 : 40;
}

std::shared_ptr<UITableViewCell> SelectTripMerchantView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                               const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "kCell");
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    const auto& row = rows_.at(indexPath.row);
    const CGFloat width = table->bounds().size.width;
    auto mark = CatalogLook::tick(CGRectMake(15, 19.75, 13.5, 10.5));
    mark->setHidden(!row.isSelected_);
    cell->contentView()->addSubview(mark);
    // Leaves a 10 gap above and below the button in the 50 high row. At a width of 375 it starts
    // at 295, and the name gets 295 - 6 - 38.5 = 250.5, ending at 289.
    const CGRect infoFrame = CGRectMake(width - 40 - 40, 10, 30, 30);
    // The name ends before the info button: a long one is cut short with an
    // ellipsis rather than running on under the button.
    auto name = CatalogLook::label(
        CGRectMake(38.5, 0, std::min(width - 60, infoFrame.origin.x - 6 - 38.5), 50), row.merchantData_->name_,
        CatalogLook::avenirMedium(17),
        row.isSelected_ ? AppConstants::app_tablecell_highlighted_text_color() : AppConstants::app_tablecell_text_color(),
        NSTextAlignment::Left);
    name->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    cell->contentView()->addSubview(name);
    auto info = UIButton::buttonWithType(UIButtonTypeInfoLight);
    info->setFrame(infoFrame);
    info->setTintColor(AppConstants::app_theme_color());
    std::weak_ptr<SelectTripMerchantView> weak = std::static_pointer_cast<SelectTripMerchantView>(shared_from_this());
    // The handler keeps the row number, not the merchant; merchantInfoTapped() looks the merchant
    // up and checks the range at the tap.
    info->addTarget(UIControlEventTouchUpInside, [weak, rowIndex = indexPath.row](const auto&) {
        if (auto picker = weak.lock()) picker->merchantInfoTapped(rowIndex);
    });
    cell->contentView()->addSubview(info);
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

void SelectTripMerchantView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                     const NSIndexPath& indexPath) {
    // Taken by reference, so the toggle is written to rows_ and the reload draws it. The trip's
    // list stays as it was until Done.
    auto& row = rows_.at(indexPath.row);
    row.isSelected_ = !row.isSelected_;
    table->reloadData();
}

void SelectTripMerchantView::addMerchant() {
    // No merchant is passed, so the editor starts on a new one.
    if (editing_) editing_->openEditor(nullptr, false);
}

void SelectTripMerchantView::merchantInfoTapped(long row) {
    if (editing_ && row >= 0 && row < static_cast<long>(rows_.size())) editing_->openEditor(rows_[row].merchantData_, true);
}

void SelectTripMerchantView::saveButtonTapped() {
    // The flag is set at once and not cleared here, so a second tap during the closing changes and
    // reports nothing.
    if (closing_) return;
    closing_ = true;
    // Clearing the trip's list is harmless to the rows, which hold their own pointers to the
    // merchants. The list is then refilled in row order, so a linked merchant that is no longer
    // stored drops out.
    merchantList_->clear();
    pending_->insertMerchantList_.clear();
    pending_->removeMerchantList_.clear();
    for (const auto& row : rows_) {
        if (row.isSelected_) {
            merchantList_->push_back(row.merchantData_);
            pending_->insertMerchantList_.push_back(row.merchantData_);
        } else {
            // Holds every unticked merchant, even one that was never on the trip. With A and C
            // ticked and B not, the trip and insert lists are A, C and the remove list is B.
            pending_->removeMerchantList_.push_back(row.merchantData_);
        }
    }
    // The listener gets the plain list first and the insert and remove lists second, both before
    // closing starts.
    if (auto listener = delegate_.lock()) {
        listener->didMerchantListSelected(*merchantList_);
        listener->didConsolidatedMerchantListUpdated(pending_);
    }
    PopupAnimator::closeStandard(shared_from_this(), nullptr, shared_from_this());
}
