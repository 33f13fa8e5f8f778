/*
 * Lets the flow layout place the items, then regroups its result into rows by vertical position
 * and shifts each row sideways to the middle of the collection's width. Only x changes; sizes and
 * y stay as the base class set them.
 */
#include "shell/controls/CentredFlowLayout.h"

#include <algorithm>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewLayoutAttributes.h"

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> CentredFlowLayout::layoutAttributesForElementsInRect(
    CGRect rect) {
    auto attributes = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    auto collection = collectionView();
    if (!collection) return attributes;
    const CGFloat width = collection->bounds().size.width;
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> row;
    auto centre = [&row, width, this] {
        if (row.empty()) return;
        CGFloat total = minimumInteritemSpacing() * static_cast<CGFloat>(row.size() - 1);
        for (const auto& item : row) total += item->frame.size.width;
        // Three items 50 wide with spacing 10 total 170, so in a width of 300 the row starts at
        // 65. A row too wide to centre starts at the left inset instead.
        CGFloat x = std::max<CGFloat>(sectionInset().left, (width - total) / 2);
        for (const auto& item : row) {
            item->frame.origin.x = x;
            x += item->frame.size.width + minimumInteritemSpacing();
        }
        row.clear();
    };
    CGFloat maxY = -1;
    for (const auto& attribute : attributes) {
        if (!attribute) continue;
        // An item starting at or below the lowest edge so far begins a new row.
        if (attribute->frame.origin.y >= maxY) centre();
        row.push_back(attribute);
        maxY = std::max(maxY, CGRectGetMaxY(attribute->frame));
    }
    // The loop closes a row only when the next one begins, so the last row is still waiting here.
    centre();
    return attributes;
}
