/*
 * Shows the stored expense categories as a list and opens the category editor over it for adding
 * or editing. categories_ is a snapshot whose positions are the table's row numbers, so the two
 * must change together: fillList() reloads both, while a deletion takes the same row out of each.
 * The editor reports through the delegate methods, which refill the list.
 */
#include "catalog/screens/ExpenseListViewCtrl.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/CategoryCatalogue.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/ExpenseIconContainer.h"

void ExpenseListViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Keeps the view from extending beneath the navigation and tab bars, so y = 0 is just below
    // the navigation bar.
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(AppConstants::app_background_color());
    setTitle("Expenses");
    CatalogLook::addBackButton(*this);
    const CGFloat V = view()->bounds().size.height;
    // Bar heights are subtracted by hand because the view still has full-screen height here. With
    // V = 800, N = 44, T = 49 and S = 20, the list is 567 high and the button spans y 547 to 667,
    // 20 above the tab bar at 687.
    const CGFloat N = CatalogLook::navigationBarHeight(*this), T = CatalogLook::tabBarHeight(*this);
    const CGFloat S = AppConstants::statusBarHeight();
    auto self = std::static_pointer_cast<ExpenseListViewCtrl>(shared_from_this());
    tableView_ = CatalogLook::settingsList(CGRectMake(0, 0, AppConstants::appScreenWidth(), V - N - T - 120 - S), self, self);
    tableView_->setShowsVerticalScrollIndicator(false);
    view()->addSubview(tableView_);
    const CGFloat width = AppConstants::appScreenWidth();
    // 20 above the tab bar, caption and all (the view loads the whole screen high).
    addButton_ = CatalogLook::addButton(CGRectMake((width - 150) / 2, V - (S + N + T + 120 + 20), 150, 120),
                                        "Add a Category", CGRectMake(5, 120 - 30, 150 - 10, 20));
    // The screen owns the button and the button its handler, so a strong capture would keep the
    // screen alive.
    std::weak_ptr<ExpenseListViewCtrl> weak = self;
    addButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->addCategoryTapped();
    });
    view()->addSubview(addButton_);
    // Comes last because it reloads tableView_, which must exist by then.
    fillList();
}

void ExpenseListViewCtrl::fillList() {
    // The snapshot is replaced before the reload, since the table then asks for counts and cells
    // from it.
    categories_ = CategoryCatalogue::sortedByIcon();
    tableView_->reloadData();
}

long ExpenseListViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(categories_.size());
}

std::shared_ptr<UITableViewCell> ExpenseListViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                            const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "kCell");
    const auto& category = categories_.at(indexPath.row);
    auto icon = std::make_shared<UIImageView>(CGRectMake(10, 12.5, 25, 25));
    // A category without an icon index uses index 0. If the container has no name for the index,
    // the image stays empty and the row still shows its text.
    auto iconName =
        ExpenseIconContainer::sharedInstance().getImageFrom(static_cast<int>(category->iconIndex_.value_or(0)));
    icon->setImage(iconName ? UIImage::imageNamed(*iconName) : nullptr);
    cell->contentView()->addSubview(icon);
    const CGFloat width = table->bounds().size.width;
    cell->contentView()->addSubview(CatalogLook::label(CGRectMake(50, 0, (width - 30) / 2, 50), category->name_,
                                                       CatalogLook::avenirMedium(17),
                                                       AppConstants::app_tablecell_text_color(), NSTextAlignment::Left));
    CatalogLook::addRightArrow(*cell, width);
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

void ExpenseListViewCtrl::openEditor(const std::shared_ptr<ExpenseCategory>& category, bool isEdit) {
    auto keyWindow = AppConstants::keyWindow();
    // Without a key window there is nothing to show the editor in, so the tap has no effect.
    if (!keyWindow) return;
    auto editor = ExpCategoryView::create(AppConstants::appPageFrame(), category, isEdit);
    // Set after create() has already opened the popup, but still before control returns to the
    // event loop, so no Save tap can come first.
    editor->setDelegate(std::static_pointer_cast<ExpenseListViewCtrl>(shared_from_this()));
    editor->setIsEdit_(isEdit);
    // Added to the window rather than to this screen's view, so that it can also cover the
    // navigation and tab bars.
    keyWindow->addSubview(editor);
}

void ExpenseListViewCtrl::addCategoryTapped() { openEditor(nullptr, false); }

void ExpenseListViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                  const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    openEditor(categories_.at(indexPath.row), true);
}

void ExpenseListViewCtrl::commitEditingStyle(const std::shared_ptr<UITableView>& table, UITableViewCellEditingStyle,
                                             const NSIndexPath& indexPath) {
    // Guards the unchecked [] below against a row past the end of the list. The editing style is
    // not looked at: each commit counts as a deletion.
    if (indexPath.row >= static_cast<long>(categories_.size())) return;
    // Removed from the store first, while the snapshot still holds the category.
    ExpenseCategoryTable().remove(categories_[indexPath.row]);
    categories_.erase(categories_.begin() + indexPath.row);
    // The table expects the row count to have dropped already: with 5 categories,
    // numberOfRowsInSection() must return 4 by now, so the erase can't come after this.
    table->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationAutomatic);
}
