/*
 * Lets the base class break the items into rows, then rewrites only their x so that each row runs
 * from the left edge with a fixed gap.
 */
#include "shell/controls/CustomViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/UICollectionViewLayoutAttributes.h"

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> CustomViewFlowLayout::layoutAttributesForElementsInRect(
    CGRect rect) {
    // Both values are set before the base call because the base class lays out its rows from them.
    setMinimumLineSpacing(kLineSpacing);
    setSectionInset(UIEdgeInsetsZero);

    auto attributes = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    CGFloat x = sectionInset().left;
    CGFloat maxY = -1;
    for (const auto& attribute : attributes) {
        if (!attribute) continue;
        // An item starting at or below the lowest edge so far begins a new row.
        if (attribute->frame.origin.y >= maxY) x = sectionInset().left;
        attribute->frame.origin.x = x;
        // Widths 40 and 60 with spacing 10 put the two items at 0 and 50, and a third in the same
        // row at 120.
        x += attribute->frame.size.width + cellSpacing_;
        maxY = std::max(maxY, CGRectGetMaxY(attribute->frame));
    }
    return attributes;
}
