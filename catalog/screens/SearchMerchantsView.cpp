/*
 * Shows a full-size search panel that slides up from below, with a close button, a search bar and
 * a table of numbered rows. create builds the content and starts the opening animation, but adding
 * the view to a superview is left to the caller. Closing shrinks and fades the panel and then
 * removes it from its superview. Animation blocks and button handlers hold the view weakly, so
 * they do nothing once it is gone.
 */
#include "catalog/screens/SearchMerchantsView.h"

#include <string>

#include "catalog/screens/CatalogLook.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"

namespace {
// Shared by the registration in build and the dequeue in cellForRowAtIndexPath; the two must
// agree, or the table has no class to make a cell from.
const char* const kCellIdentifier = "kCell";
constexpr long kRows = 5;
}  // namespace

// build and open both use shared_from_this(), so they can run only after make_shared has returned,
// not from the constructor.
std::shared_ptr<SearchMerchantsView> SearchMerchantsView::create(CGRect frame) {
    auto view = std::make_shared<SearchMerchantsView>(frame);
    view->build();
    view->open();
    return view;
}

// It starts one height lower, below the visible area.
SearchMerchantsView::SearchMerchantsView(CGRect frame)
    : UIView(CGRectMake(0, frame.size.height, frame.size.width, frame.size.height)) {}

void SearchMerchantsView::build() {
    setBackgroundColor(AppConstants::app_background_color());
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    // The close button is owned by this view, so its handler takes a weak pointer to avoid a
    // cycle.
    std::weak_ptr<SearchMerchantsView> weak = std::static_pointer_cast<SearchMerchantsView>(shared_from_this());

    closeButton_ = std::make_shared<UIButton>(CGRectMake(0, 20, 80, 50));
    closeButton_->setTitle("Close", UIControlStateNormal);
    closeButton_->setAnswersEscape();
    closeButton_->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    closeButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->closeView();
    });
    addSubview(closeButton_);

    searchBar_ = UISearchBar::create(CGRectMake(80, 20, W - 80, 80));
    searchBar_->sizeToFit();
    searchBar_->setDelegate(std::static_pointer_cast<UISearchBarDelegate>(weak.lock()));
    searchBar_->setBackgroundColor(AppConstants::app_background_color());
    addSubview(searchBar_);

    // With a height of 667 the table runs from y 70 to 647, which leaves 20 free at the bottom.
    tableView_ = std::make_shared<UITableView>(CGRectMake(0, 70, W, H - 90),
                                               UITableViewStyleInsetGrouped);
    CatalogLook::styleList(*tableView_);
    // Must come before the first cell is asked for, since dequeuing with an index path relies on a
    // registered class.
    tableView_->registerClass<ZVShadowTableViewCell>(kCellIdentifier);
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(weak.lock()));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(weak.lock()));
    addSubview(tableView_);
}

void SearchMerchantsView::open() {
    std::weak_ptr<SearchMerchantsView> weak = std::static_pointer_cast<SearchMerchantsView>(shared_from_this());
    UIView::animateWithDuration(
        0.5, 0, 1.0, 1.0, UIViewAnimationOptionCurveLinear,
        [weak] {
            // Only the origin changes: a panel 667 high moves from y 667 to 0 and keeps its size.
            if (auto self = weak.lock()) self->setFrame(CGRectMake(0, 0, self->frame().size.width, self->frame().size.height));
        },
        [weak](bool) {
            // The keyboard is called up only when the slide has ended, so the two movements do not
            // overlap.
            if (auto self = weak.lock()) self->searchBar_->becomeFirstResponder();
        });
}

void SearchMerchantsView::closeView() {
    // A second tap during the animation would start it again on a view that is already shrinking;
    // the flag stays set, so a panel closes once.
    if (closing_) return;
    closing_ = true;
    std::weak_ptr<SearchMerchantsView> weak = std::static_pointer_cast<SearchMerchantsView>(shared_from_this());
    dispatch_async_main([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Puts the keyboard away first, so that it does not stay up over the shrinking panel.
        self->searchBar_->resignFirstResponder();
        // Two animations overlap. This one takes 0.5 seconds to shrink the panel to 0.4 of its
        // size; the next waits 0.1 and fades for 0.4, so both end at 0.5 seconds.
        UIView::animateWithDuration(
            0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveLinear,
            [weak] {
                if (auto view = weak.lock()) {
                    view->setTransform(CGAffineTransformScale(view->transform(), 0.4, 0.4));
                    view->setAlpha(0.8);
                }
            },
            nullptr);
        UIView::animateWithDuration(
            0.4, 0.1, 0.8, 0.5, UIViewAnimationOptionCurveLinear,
            [weak] {
                if (auto view = weak.lock()) view->setAlpha(0);
            },
            [weak](bool) {
                // Removal waits for the end of the fade, as taking the view out earlier would cut
                // the animation short. It also drops the superview's hold on the panel.
                if (auto view = weak.lock()) view->removeFromSuperview();
            });
    });
}

// The count is fixed and does not depend on the search text.
long SearchMerchantsView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return kRows; }

std::shared_ptr<UITableViewCell> SearchMerchantsView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                            const NSIndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    // A cell is numbered when first made; a reused one keeps its number.
    if (cell->textLabel()->text().empty()) cell->textLabel()->setText(std::to_string(indexPath.row));
    // The shadow helper gets the table and index path along with the cell, and its return value is
    // what the table receives.
    return ZVShadowTableViewCell::setMinimumShadowForCell(tableView, cell, indexPath);
}
