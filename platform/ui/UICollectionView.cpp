/*
 * Shows the items of a data source at the places a layout gives them, keeping cells only for items
 * in view. Changes don't rebuild anything at once: they clear countsKnown_ or layoutPrepared_ and
 * ask for a layout pass. layoutSubviews then loads the counts, prepares the layout, puts away
 * cells that left the view and fetches the missing ones. Queries about cells run a pending pass
 * first through layoutNow(). The selection lives in selected_, apart from the cells, so it
 * outlasts their reuse. Data source and delegate may call back into the view, and several orders
 * of steps below exist for that.
 */
#include "platform/ui/UICollectionView.h"

#include <algorithm>
#include <stdexcept>

#include "platform/foundation/SystemLog.h"
#include "platform/ui/UICollectionViewFlowLayout.h"

namespace {

// An empty frame never counts as in view, whatever the intersection test would say of it.
bool meets(CGRect frame, CGRect visible) {
    return frame.size.width > 0 && frame.size.height > 0 && CGRectIntersectsRect(frame, visible);
}

// Holds a bool true for the length of a scope, so it is cleared on early returns and exceptions
// too. It doesn't nest: the destructor writes false instead of the earlier value, so test the flag
// before making one.
class Flag {
public:
    explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
    ~Flag() { flag_ = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& flag_;
};

std::shared_ptr<UICollectionViewFlowLayout> flow(const std::shared_ptr<UICollectionViewLayout>& layout) {
    return std::dynamic_pointer_cast<UICollectionViewFlowLayout>(layout);
}

}  // namespace

// --- Layout defaults -------------------------------------------------------------------------

void UICollectionViewLayout::invalidateLayout() {
    // Reaches nobody while the layout isn't attached to a view. That is why the view's own methods
    // call layoutInvalidated() as well after invalidating the layout.
    if (auto view = collectionView()) view->layoutInvalidated();
}

// This and the three defaults below answer with the flow layout's own property, so a delegate
// overrides only what varies by item or section. For another kind of layout the answer is zero.
CGSize UICollectionViewDelegateFlowLayout::layout_sizeForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, const std::shared_ptr<UICollectionViewLayout>& layout,
    const NSIndexPath& indexPath) {
    (void)collectionView;
    (void)indexPath;
    auto f = flow(layout);
    return f ? f->itemSize() : CGSizeZero;
}

UIEdgeInsets UICollectionViewDelegateFlowLayout::layout_insetForSectionAtIndex(
    const std::shared_ptr<UICollectionView>& collectionView, const std::shared_ptr<UICollectionViewLayout>& layout,
    long section) {
    (void)collectionView;
    (void)section;
    auto f = flow(layout);
    return f ? f->sectionInset() : UIEdgeInsetsZero;
}

CGFloat UICollectionViewDelegateFlowLayout::layout_minimumLineSpacingForSectionAtIndex(
    const std::shared_ptr<UICollectionView>& collectionView, const std::shared_ptr<UICollectionViewLayout>& layout,
    long section) {
    (void)collectionView;
    (void)section;
    auto f = flow(layout);
    return f ? f->minimumLineSpacing() : 0;
}

CGFloat UICollectionViewDelegateFlowLayout::layout_minimumInteritemSpacingForSectionAtIndex(
    const std::shared_ptr<UICollectionView>& collectionView, const std::shared_ptr<UICollectionViewLayout>& layout,
    long section) {
    (void)collectionView;
    (void)section;
    auto f = flow(layout);
    return f ? f->minimumInteritemSpacing() : 0;
}

// --- Collection view -------------------------------------------------------------------------

UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout)
    : UIScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<UICollectionViewFlowLayout>()) {}

// Works only while a shared_ptr owns the view, so it can't be used in the constructor.
std::shared_ptr<UICollectionView> UICollectionView::self() {
    return std::static_pointer_cast<UICollectionView>(shared_from_this());
}

// The constructor can't do this, so the methods about to use the layout call it first. Once
// attached, further calls return at once.
void UICollectionView::attachLayout() {
    if (layout_->collectionView_.lock().get() == this) return;
    layout_->collectionView_ = std::static_pointer_cast<UICollectionView>(weak_from_this().lock());
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout) {
    if (!layout) return;
    // Otherwise the old layout, if someone still holds it, could go on invalidating this view.
    // layout_ itself is never null: the constructor puts a flow layout in place of null and this
    // method refuses it.
    layout_->collectionView_.reset();
    layout_ = std::move(layout);
    attachLayout();
    layout_->invalidateLayout();
    layoutInvalidated();
}

void UICollectionView::setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

void UICollectionView::setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate) {
    // The base gets a copy before the pointer is moved into the typed member. The layout is
    // invalidated because a delegate can supply sizes and spacing.
    UIScrollView::setDelegate(delegate);
    collectionDelegate_ = std::move(delegate);
    layout_->invalidateLayout();
    layoutInvalidated();
}

void UICollectionView::registerClass(std::function<std::shared_ptr<UICollectionViewCell>(const std::string&)> factory,
                                     const std::string& identifier) {
    pool_.registerFactory(identifier, std::move(factory));
}

void UICollectionView::registerNib(const std::string& nibName, const std::string& identifier) {
    pool_.registerNib(nibName, identifier);
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const NSIndexPath& indexPath) {
    (void)indexPath;
    if (!pool_.isRegistered(identifier))
        throw std::invalid_argument("no cell class or interface file is registered for the reuse identifier \"" +
                                    identifier + "\"");
    auto cell = pool_.dequeue(identifier);
    // A registered factory can still return null; throwing here means callers never receive a null
    // cell.
    if (!cell) throw std::invalid_argument("the registration for \"" + identifier + "\" made no cell");
    return cell;
}

void UICollectionView::putAway(const std::shared_ptr<UICollectionViewCell>& cell) {
    // A cell that has since been moved into another view is left there.
    if (cell->superview().get() == this) cell->removeFromSuperview();
    pool_.enqueue(cell);
}

void UICollectionView::reloadData() {
    // visible_ is emptied before any cell is removed, so code run by the removal finds no
    // half-cleared map. The explicit clear() is needed because a moved-from map has no guaranteed
    // content.
    auto visible = std::move(visible_);
    visible_.clear();
    for (const auto& [indexPath, cell] : visible) putAway(cell);
    selected_.clear();
    // Also tells a layout pass in progress that its item list is out of date.
    countsKnown_ = false;
    layout_->invalidateLayout();
    layoutInvalidated();
}

void UICollectionView::layoutInvalidated() {
    layoutPrepared_ = false;
    setNeedsLayout();
}

void UICollectionView::setBounds(CGRect bounds) {
    CGSize old = this->bounds().size;
    UIScrollView::setBounds(bounds);
    // Places depend on the width.
    if (old != bounds.size) layout_->invalidateLayout();
}

void UICollectionView::ensureCounts() {
    if (countsKnown_) return;
    // Set before asking, so a data source that calls numberOfSections() from its answer doesn't
    // start the count again. Without a data source the counts are known and empty until
    // setDataSource reloads.
    countsKnown_ = true;
    counts_.clear();
    auto ds = dataSource();
    if (!ds) return;
    auto me = self();
    long sections = ds->numberOfSectionsInCollectionView(me);
    for (long s = 0; s < sections; ++s) counts_.push_back(std::max<long>(0, ds->numberOfItemsInSection(me, s)));
}

// Reads counts_ as it stands, so ensureCounts() or a layout pass must come first. With counts of 3
// and 0, row 2 of section 0 exists, but row 3 of section 0 and row 0 of section 1 don't.
bool UICollectionView::exists(const NSIndexPath& indexPath) const {
    return indexPath.section >= 0 && indexPath.section < static_cast<long>(counts_.size()) && indexPath.row >= 0 &&
           indexPath.row < counts_[static_cast<std::size_t>(indexPath.section)];
}

long UICollectionView::numberOfSections() {
    ensureCounts();
    return static_cast<long>(counts_.size());
}

long UICollectionView::numberOfItemsInSection(long section) {
    ensureCounts();
    if (section < 0 || section >= static_cast<long>(counts_.size())) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

// Lets queries see current cells. During a pass it does nothing, so a data source or delegate
// asking then sees the cells placed so far.
void UICollectionView::layoutNow() {
    if (!layingOut_) layoutIfNeeded();
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (layingOut_) return;
    Flag busy(layingOut_);
    attachLayout();
    ensureCounts();
    if (!layoutPrepared_) {
        // Set before the call, so an invalidation made inside prepareLayout() isn't overwritten
        // and the layout is prepared again in the next pass.
        layoutPrepared_ = true;
        layout_->prepareLayout();
    }
    setContentSize(layout_->collectionViewContentSize());
    CGRect visible = bounds();
    // Keyed by index path, so cells are fetched in item order and an item listed twice gets one
    // cell, placed by its last attributes.
    std::map<NSIndexPath, std::shared_ptr<UICollectionViewLayoutAttributes>> wanted;
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(visible))
        if (attributes && !attributes->hidden && exists(attributes->indexPath) && meets(attributes->frame, visible))
            wanted[attributes->indexPath] = attributes;

    // Leaving cells go to the pool before new ones are fetched, so this same pass can reuse them.
    // The cell is copied out first because erase() destroys the map's entry.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        it = visible_.erase(it);
        putAway(cell);
    }
    auto ds = dataSource();
    auto d = delegate();
    auto me = self();
    for (const auto& [indexPath, attributes] : wanted) {
        auto known = visible_.find(indexPath);
        std::shared_ptr<UICollectionViewCell> cell;
        if (known != visible_.end()) {
            cell = known->second;
        } else {
            cell = ds ? ds->cellForItemAtIndexPath(me, indexPath) : nullptr;
            // The remaining wanted items come from the old counts, so the pass stops here.
            // reloadData() has already asked for another one. Testing exists() as well catches a
            // reload after which the counts were loaded again.
            if (!countsKnown_ || !exists(indexPath)) return;  // the data source reloaded while answering
            if (!cell) {
                SystemLog::write("UICollectionView: the data source gave no cell for item " +
                                 std::to_string(indexPath.row) + " of section " + std::to_string(indexPath.section) +
                                 "; showing an empty one");
                // The empty cell is recorded like a real one, so the data source isn't asked again
                // in every pass while the item stays in view.
                cell = std::make_shared<UICollectionViewCell>();
            }
            visible_[indexPath] = cell;
            // Index 0 puts the cell behind the subviews already there.
            if (cell->superview().get() != this) insertSubview(cell, 0);
            // A reused cell knows nothing of this item, so its look is taken from selected_.
            cell->setSelected(selected_.count(indexPath) != 0);
            if (d) d->willDisplayCell(me, cell, indexPath);
        }
        // Runs after willDisplayCell, so a frame or alpha set by the delegate there is replaced.
        cell->setFrame(attributes->frame);
        cell->setAlpha(attributes->alpha);
    }
}

// Asks the layout instead of the cells, so it also answers for items out of view.
std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForItemAtIndexPath(
    const NSIndexPath& indexPath) {
    attachLayout();
    ensureCounts();
    if (!exists(indexPath)) return nullptr;
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
    attachLayout();
    ensureCounts();
    // The small rectangle only narrows down the candidates; the exact test is CGRectContainsPoint,
    // which leaves out the right and bottom edges.
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(CGRectMake(point.x, point.y, 1, 1)))
        if (attributes && exists(attributes->indexPath) && CGRectContainsPoint(attributes->frame, point))
            return attributes->indexPath;
    return std::nullopt;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const std::shared_ptr<UICollectionViewCell>& cell) {
    layoutNow();
    for (const auto& [indexPath, shown] : visible_)
        if (shown == cell) return indexPath;
    return std::nullopt;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath) {
    layoutNow();
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() {
    layoutNow();
    std::vector<std::shared_ptr<UICollectionViewCell>> cells;
    for (const auto& [indexPath, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() {
    layoutNow();
    std::vector<NSIndexPath> items;
    for (const auto& [indexPath, cell] : visible_) items.push_back(indexPath);
    return items;
}

void UICollectionView::scrollToItemAtIndexPath(const NSIndexPath& indexPath, UICollectionViewScrollPosition position,
                                               bool animated) {
    auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes) return;
    // Brought up to date first, because the largest offset allowed below depends on the content
    // size.
    setContentSize(layout_->collectionViewContentSize());
    CGRect item = attributes->frame;
    CGPoint offset = contentOffset();
    CGFloat height = bounds().size.height;
    if (position & UICollectionViewScrollPositionTop)
        offset.y = item.origin.y;
    else if (position & UICollectionViewScrollPositionCenteredVertically)
        offset.y = CGRectGetMidY(item) - height / 2;
    else if (position & UICollectionViewScrollPositionBottom)
        offset.y = CGRectGetMaxY(item) - height;
    else if (item.origin.y < offset.y)
        offset.y = item.origin.y;
    else if (CGRectGetMaxY(item) > offset.y + height)
        offset.y = CGRectGetMaxY(item) - height;
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    if (offset != contentOffset()) setContentOffset(offset, animated);
}

void UICollectionView::selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                                             UICollectionViewScrollPosition position) {
    if (!indexPath || !allowsMultipleSelection_) {
        // A copy, because deselectItemAtIndexPath() erases from selected_ during the loop.
        auto previous = selected_;
        for (const auto& item : previous)
            if (!indexPath || item != *indexPath) deselectItemAtIndexPath(item, animated);
    }
    if (!indexPath) return;
    ensureCounts();
    if (!exists(*indexPath)) return;
    // An item out of view is only recorded here; layoutSubviews marks its cell when it appears.
    selected_.insert(*indexPath);
    if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true);
    if (position != UICollectionViewScrollPositionNone) scrollToItemAtIndexPath(*indexPath, position, animated);
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    (void)animated;
    selected_.erase(indexPath);
    if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false);
}

// Plays a whole tap: highlight, unhighlight, then select or, with multiple selection, toggle off.
// Returns false when the item doesn't exist, selection is off or the delegate refuses. Tapping the
// selected item again in single mode still reports didSelect and returns true.
bool UICollectionView::userSelectItem(const NSIndexPath& indexPath) {
    layoutNow();
    if (!exists(indexPath) || !allowsSelection_) return false;
    if (!cellForItemAtIndexPath(indexPath)) {
        // The finger can only reach an item on screen: it scrolls there first.
        scrollToItemAtIndexPath(indexPath, UICollectionViewScrollPositionNone, false);
        layoutNow();
    }
    auto me = self();
    auto d = delegate();
    if (d && !d->shouldHighlightItemAtIndexPath(me, indexPath)) return false;
    // The cell is looked up anew at each step, because a delegate call in between may reload the
    // view and put the old cell away.
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setHighlighted(true);
    if (d) d->didHighlightItemAtIndexPath(me, indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setHighlighted(false);
    if (d) d->didUnhighlightItemAtIndexPath(me, indexPath);
    if (allowsMultipleSelection_ && selected_.count(indexPath)) {
        deselectItemAtIndexPath(indexPath, false);
        if (d) d->didDeselectItemAtIndexPath(me, indexPath);
        return true;
    }
    if (d && !d->shouldSelectItemAtIndexPath(me, indexPath)) return false;
    if (!allowsMultipleSelection_) {
        // Copied because both the deselecting and the delegate can change selected_ during the
        // loop.
        auto previous = selected_;
        for (const auto& item : previous) {
            if (item == indexPath) continue;
            deselectItemAtIndexPath(item, false);
            if (d) d->didDeselectItemAtIndexPath(me, item);
        }
    }
    selected_.insert(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(true);
    if (d) d->didSelectItemAtIndexPath(me, indexPath);
    return true;
}
