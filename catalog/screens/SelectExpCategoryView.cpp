/*
 * Shows the stored expense categories in a full-size popup and reports the ticked one when Done is
 * tapped. create() builds the views, opens the popup and then loads the categories, in that order,
 * since loading reloads the table that building makes. The tick lives in expCategory_m: loading
 * sets it from a category name, a row tap replaces it, and the cells compare their names with it.
 * The add button puts a category editor on top, and a category inserted there comes back through
 * the delegate call, which reloads the list with the new one ticked.
 */
#include "catalog/screens/SelectExpCategoryView.h"

#include "catalog/screens/CatalogLook.h"
#include "catalog/services/CategoryCatalogue.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "store/AppConstants.h"
#include "store/ExpenseIconContainer.h"

SelectExpCategoryView::SelectExpCategoryView(CGRect frame, std::string categoryName)
    : CatalogPopup(frame), categoryName_(std::move(categoryName)) {}

// The work is done here and not in the constructor because build() calls shared_from_this(), which
// needs a shared_ptr that already owns the view.
std::shared_ptr<SelectExpCategoryView> SelectExpCategoryView::create(CGRect frame, const std::string& categoryName) {
    auto view = std::make_shared<SelectExpCategoryView>(frame, categoryName);
    view->build();
    view->open();
    view->loadCategories();
    return view;
}

void SelectExpCategoryView::build() {
    makeCard(bounds());
    const CGFloat W = bounds().size.width, H = bounds().size.height, S = AppConstants::statusBarHeight();
    card()->addSubview(CatalogLook::titleBar(CGRectMake(0, 0, W, S + 50), CGRectMake(0, S, W, 50),
                                             "Select a Category", CatalogLook::avenirMedium(18)));
    // The button handlers hold the popup weakly. The popup owns its buttons, so a strong pointer
    // in a handler would form a cycle and keep it alive for good.
    auto weak = weakSelf<SelectExpCategoryView>();
    auto done = CatalogLook::barButton(CGRectMake(static_cast<int>(W - 70), static_cast<int>(S), 65, 50), "Done");
    done->setAnswersEscape();  // its only way out
    done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    card()->addSubview(done);
    // A reference to the member, so the assignment below also fills addButton_, which addButton()
    // hands out.
    auto& add = addButton_;
    add = std::make_shared<UIButton>(CGRectMake(W - 65, S + 50, 65, 50));
    add->setImage(UIImage::imageNamed("add.png"), UIControlStateNormal);
    add->setBackgroundColor(UIColor::clearColor());
    add->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->addCategoryTapped();
    });
    card()->addSubview(add);
    tableView_ = std::make_shared<UITableView>(CGRectMake(0, CGRectGetMaxY(add->frame()), W, H - 120),
                                               UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setRowHeight(50);
    auto self = std::static_pointer_cast<SelectExpCategoryView>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    card()->addSubview(tableView_);
}

void SelectExpCategoryView::loadCategories() {
    categories_ = ExpenseCategoryTable().getAll();
    // When no category matches the name, the earlier choice stays; on the first load that means no
    // tick at all.
    if (auto named = CategoryCatalogue::lastNamed(categories_, categoryName_)) expCategory_m = named;
    tableView_->reloadData();
}

long SelectExpCategoryView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(categories_.size());
}

std::shared_ptr<UITableViewCell> SelectExpCategoryView::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, "kCell");
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    const auto& category = categories_.at(indexPath.row);
    auto icon = std::make_shared<UIImageView>(CGRectMake(10, 12.5, 25, 25));
    // A category without an icon index is looked up as index 0. If the container has no name for
    // the index, the image view stays empty.
    auto iconName = ExpenseIconContainer::sharedInstance().getImageFrom(
        static_cast<int>(category->iconIndex_.value_or(0)));
    icon->setImage(iconName ? UIImage::imageNamed(*iconName) : nullptr);
    cell->contentView()->addSubview(icon);
    // Compares names and not pointers, so the tick survives a reload that brings new category
    // objects. Two categories with the same name would both be ticked.
    const bool ticked = expCategory_m && category->name_ == expCategory_m->name_;
    const CGFloat width = table->bounds().size.width;
    cell->contentView()->addSubview(CatalogLook::label(
        CGRectMake(50, 0, (width - 30) / 2, 50), category->name_, CatalogLook::avenirMedium(17),
        ticked ? AppConstants::app_tablecell_highlighted_text_color() : AppConstants::lightGrayColor(),
        NSTextAlignment::Left));
    auto mark = CatalogLook::tick(CGRectMake(width - 50, 19.75, 13.5, 10.5));
    mark->setHidden(!ticked);
    cell->contentView()->addSubview(mark);
    return CatalogLook::lastRowShadow(table, cell, indexPath);
}

void SelectExpCategoryView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                    const NSIndexPath& indexPath) {
    // Only the tick changes here; the listener learns of the choice when Done is tapped.
    expCategory_m = categories_.at(indexPath.row);
    table->reloadData();
}

void SelectExpCategoryView::saveButtonTapped() {
    // A second tap while the popup is closing must not report the choice again.
    if (isClosing()) return;
    // Reported before closing starts, so the listener gets the selection ahead of the call made
    // from didClose(). The category is null when nothing is ticked.
    if (auto listener = delegate_.lock()) listener->didSelectExpenseCategory(expCategory_m);
    close();
}

void SelectExpCategoryView::addCategoryTapped() {
    // Passing no category opens the editor for a new one. It covers the whole popup, not just the
    // card, and this view becomes its delegate to hear of the insertion.
    auto editor = ExpCategoryView::create(bounds(), nullptr, false);
    editor->setDelegate(std::static_pointer_cast<SelectExpCategoryView>(shared_from_this()));
    addSubview(editor);
}

void SelectExpCategoryView::didExpenseCategoryInserted(const std::shared_ptr<ExpenseCategory>& category) {
    // The new name has to be stored first, because loadCategories() picks the ticked category by
    // it. This replaces a tick the user had set by hand.
    categoryName_ = category->name_;
    loadCategories();
}

void SelectExpCategoryView::didClose() {
    if (auto listener = delegate_.lock()) listener->didCancelExpenseCategory();
}
