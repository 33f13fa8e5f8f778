/*
 * Shows the merchants as a list whose row numbers are positions in merchantList_m. viewDidLoad
 * builds the table, the add button, the empty hint and the editor, then calls fillMerchantList,
 * which reads the catalogue and runs again whenever the editor calls back. A tap on a row or on
 * the add button hands over to editing_, while a swipe removes the merchant right here, from the
 * store as well as from merchantList_m. After each change to merchantList_m the table is updated
 * and the hint is shown or hidden anew.
 */
#include "catalog/screens/MerchantListViewCtrl.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/MerchantCatalogue.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "store/AppConstants.h"

void MerchantListViewCtrl::viewDidLoad() {
    ZVParentViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_background_color());
    setEdgesForExtendedLayout(UIRectEdgeNone);
    const CGFloat V = view()->bounds().size.height, W = AppConstants::appScreenWidth();
    const CGFloat N = CatalogLook::navigationBarHeight(*this), T = CatalogLook::tabBarHeight(*this);
    const CGFloat S = AppConstants::statusBarHeight();
    auto self = std::static_pointer_cast<MerchantListViewCtrl>(shared_from_this());
    // The height leaves out both bars and the status bar: with V 800, N 44, T 50 and S 20 the list
    // is 686 high.
    tableView_ = CatalogLook::settingsList(CGRectMake(0, 0, W, V - N - T - S), self, self);
    view()->addSubview(tableView_);
    // The screen owns the button and the editor; a strong pointer in their callbacks would form a
    // cycle and keep the screen alive.
    std::weak_ptr<MerchantListViewCtrl> weak = self;
    // 20 above the tab bar, caption and all (the view loads the whole screen high).
    addButton_ =
        CatalogLook::addButton(CGRectMake((W - 150) / 2, V - (S + N + T + 120 + 20), 150, 120), "Add a Merchant");
    addButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->addMerchant();
    });
    view()->addSubview(addButton_);
    // Its 60 points end exactly where the add button starts.
    hint_ = CatalogLook::emptyHint(CGRectMake(15, addButton_->frame().origin.y - 60, W - 30, 60),
                                   "Create a Merchant by tapping '+' button below");
    view()->addSubview(hint_);
    CatalogLook::addBackButton(*this);
    editing_ = std::make_shared<MerchantEditing>(std::static_pointer_cast<ZVParentViewController>(self), [weak] {
        if (auto screen = weak.lock()) screen->fillMerchantList();
    });
    view()->addSubview(editing_->sm_handler_());
    // Comes last because it uses hint_ and tableView_.
    fillMerchantList();
}

void MerchantListViewCtrl::fillMerchantList() {
    merchantList_m = MerchantCatalogue::sortedByName();
    CatalogLook::showHint(hint_, merchantList_m.empty());
    tableView_->reloadData();
}

long MerchantListViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(merchantList_m.size());
}

std::shared_ptr<UITableViewCell> MerchantListViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                             const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "kCell");
    const CGFloat width = table->bounds().size.width;
    CatalogLook::addRightArrow(*cell, width);
    // At a table width of 320 the label is 282 wide and ends 23 before the right edge, clear of
    // the arrow.
    cell->contentView()->addSubview(CatalogLook::label(CGRectMake(15, 0, width - 15 - 8 - 15, 50),
                                                       merchantList_m.at(indexPath.row)->name_,
                                                       CatalogLook::avenirMedium(17),
                                                       AppConstants::app_tablecell_text_color(), NSTextAlignment::Left));
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

// A null merchant with false opens the editor for a new one; didSelectRowAtIndexPath passes the
// tapped merchant with true.
void MerchantListViewCtrl::addMerchant() { editing_->openEditor(nullptr, false); }

void MerchantListViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                   const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    editing_->openEditor(merchantList_m.at(indexPath.row), true);
}

void MerchantListViewCtrl::commitEditingStyle(const std::shared_ptr<UITableView>& table, UITableViewCellEditingStyle,
                                              const NSIndexPath& indexPath) {
    // A row at or past the end of the list is ignored, so the indexing below stays in range.
    if (indexPath.row >= static_cast<long>(merchantList_m.size())) return;
    MerchantDataTable().remove(merchantList_m[indexPath.row]);
    // The entry goes before the table row does: numberOfRowsInSection must already give the
    // reduced count when the table checks it.
    merchantList_m.erase(merchantList_m.begin() + indexPath.row);
    table->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationAutomatic);
    CatalogLook::showHint(hint_, merchantList_m.empty());
}
