/*
 * Works out one frame per item and keeps them, so that later questions about places are answered
 * from memory. Everything hangs on placed_: an accepted change or an invalidation clears it, and
 * prepareLayout or the next question runs ensurePlaces, which asks the view for its counts and a
 * flow delegate for sizes and spacing, then fills frames_ and contentSize_. The y position runs on
 * from section to section, so one taller item can push down all that follows.
 */
#include "platform/ui/UICollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UICollectionView.h"

namespace {
// Refuses NaN and infinity, which would spoil every position summed after them, as well as
// negatives; zero is allowed.
bool usable(CGFloat value) { return std::isfinite(value) && value >= 0; }
}  // namespace

void UICollectionViewFlowLayout::setItemSize(CGSize size) {
    // A refused or unchanged value keeps the known places, which spares a new layout pass.
    if (!usable(size.width) || !usable(size.height) || size == itemSize_) return;
    itemSize_ = size;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing) {
    if (!usable(spacing) || spacing == minimumLineSpacing_) return;
    minimumLineSpacing_ = spacing;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing) {
    if (!usable(spacing) || spacing == minimumInteritemSpacing_) return;
    minimumInteritemSpacing_ = spacing;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setSectionInset(UIEdgeInsets insets) {
    if (insets == sectionInset_) return;
    sectionInset_ = insets;
    invalidateLayout();
}

void UICollectionViewFlowLayout::invalidateLayout() {
    placed_ = false;
    UICollectionViewLayout::invalidateLayout();
}

void UICollectionViewFlowLayout::prepareLayout() {
    // Forces a fresh pass even when places are known, since the item counts, the view's width and
    // the delegate's answers can change without a setter here being called.
    placed_ = false;
    ensurePlaces();
}

void UICollectionViewFlowLayout::ensurePlaces() {
    if (placed_) return;
    // Set before the delegate is called: if its answer asks this layout for a place, it gets the
    // sections finished so far instead of starting the work again without end.
    placed_ = true;
    frames_.clear();
    contentSize_ = CGSizeZero;
    auto view = collectionView();
    if (!view) return;
    auto me = shared_from_this();
    // Null when there is no delegate or it is of another kind; the layout's own properties then
    // serve.
    auto sizing = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->delegate());
    const CGFloat width = view->bounds().size.width;
    CGFloat y = 0;
    const long sections = view->numberOfSections();
    for (long s = 0; s < sections; ++s) {
        UIEdgeInsets inset = sizing ? sizing->layout_insetForSectionAtIndex(view, me, s) : sectionInset_;
        CGFloat lineSpacing =
            sizing ? sizing->layout_minimumLineSpacingForSectionAtIndex(view, me, s) : minimumLineSpacing_;
        CGFloat itemSpacing =
            sizing ? sizing->layout_minimumInteritemSpacingForSectionAtIndex(view, me, s) : minimumInteritemSpacing_;
        const CGFloat left = inset.left;
        const CGFloat room = std::max<CGFloat>(0, width - inset.left - inset.right);
        std::vector<CGRect> frames;
        y += inset.top;
        std::vector<std::size_t> line;  // indexes into frames
        CGFloat lineWidth = 0;
        bool firstLine = true;
        // Origins wait until a line is complete, because they depend on its tallest item and on
        // the width left over.
        auto flush = [&] {
            if (line.empty()) return;
            CGFloat height = 0;
            for (auto i : line) height = std::max(height, frames[i].size.height);
            if (!firstLine) y += lineSpacing;
            firstLine = false;
            CGFloat x = left;
            CGFloat gap = itemSpacing;
            if (line.size() == 1) {
                x = left + std::max<CGFloat>(0, (room - frames[line[0]].size.width) / 2);
            } else {
                CGFloat widths = 0;
                for (auto i : line) widths += frames[i].size.width;
                // Never below itemSpacing, as a line closes before it overflows. With a room of
                // 340, spacing 10 and items 100 wide, three need 320 and a fourth would need 430,
                // so three share the spare 40 as two gaps of 20.
                gap = (room - widths) / static_cast<CGFloat>(line.size() - 1);
            }
            for (auto i : line) {
                frames[i].origin = CGPointMake(x, y + (height - frames[i].size.height) / 2);
                x += frames[i].size.width + gap;
            }
            y += height;
            line.clear();
            lineWidth = 0;
        };
        const long items = view->numberOfItemsInSection(s);
        for (long item = 0; item < items; ++item) {
            CGSize size = sizing ? sizing->layout_sizeForItemAtIndexPath(view, me, NSIndexPath{s, item}) : itemSize_;
            // A bad size gives an empty frame rather than no frame, because an item's position in
            // frames must stay equal to its row.
            if (!usable(size.width) || !usable(size.height)) size = CGSizeZero;
            size.width = std::min(size.width, room);
            CGFloat needed = line.empty() ? size.width : lineWidth + itemSpacing + size.width;
            if (!line.empty() && needed > room) {
                flush();
                needed = size.width;
            }
            frames.push_back(CGRect{CGPointZero, size});
            line.push_back(frames.size() - 1);
            lineWidth = needed;
        }
        // No further item comes to close the last line, so it is placed here, spread like the
        // others.
        flush();
        y += inset.bottom;
        frames_.push_back(std::move(frames));
    }
    contentSize_ = CGSizeMake(width, y);
}

CGSize UICollectionViewFlowLayout::collectionViewContentSize() {
    ensurePlaces();
    return contentSize_;
}

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
UICollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect rect) {
    ensurePlaces();
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> found;
    for (std::size_t s = 0; s < frames_.size(); ++s) {
        for (std::size_t i = 0; i < frames_[s].size(); ++i) {
            if (!CGRectIntersectsRect(frames_[s][i], rect)) continue;
            auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(
                NSIndexPath{static_cast<long>(s), static_cast<long>(i)});
            attributes->frame = frames_[s][i];
            found.push_back(attributes);
        }
    }
    return found;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const NSIndexPath& indexPath) {
    ensurePlaces();
    // Paths are checked against the counts seen by the last pass; anything outside them answers
    // nullptr.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(frames_.size())) return nullptr;
    const auto& frames = frames_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(frames.size())) return nullptr;
    auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(indexPath);
    attributes->frame = frames[static_cast<std::size_t>(indexPath.row)];
    return attributes;
}
