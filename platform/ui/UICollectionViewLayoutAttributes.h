#pragma once
#include <memory>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIGeometry.h"

// Where a layout places one item. Layouts hand out fresh objects, which a
// layout's subclass may change before the collection view uses them.
class UICollectionViewLayoutAttributes {
public:
    static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForCellWithIndexPath(
        const NSIndexPath& indexPath) {
        auto attributes = std::make_shared<UICollectionViewLayoutAttributes>();
        attributes->indexPath = indexPath;
        return attributes;
    }

    NSIndexPath indexPath;
    CGRect frame;
    CGFloat alpha = 1;
    bool hidden = false;
    long zIndex = 0;

    CGSize size() const { return frame.size; }
    CGPoint center() const { return CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)); }
};
