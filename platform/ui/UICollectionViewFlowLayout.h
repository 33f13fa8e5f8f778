#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UICollectionViewLayout.h"
#include "platform/ui/UIGeometry.h"

// Items in lines, left to right and top to bottom (vertical scrolling), each
// section inside its insets, lines minimumLineSpacing apart. A line takes as
// many items as fit with at least minimumInteritemSpacing between them; the
// items of a full line are spread to both insets, a line of one item is
// centred, and items are centred on their line's height. Sizes come from
// itemSize, or from a UICollectionViewDelegateFlowLayout delegate.
class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    CGSize itemSize() const { return itemSize_; }
    void setItemSize(CGSize size);
    CGFloat minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(CGFloat spacing);
    CGFloat minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(CGFloat spacing);
    UIEdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(UIEdgeInsets insets);

    void prepareLayout() override;
    CGSize collectionViewContentSize() override;
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const NSIndexPath& indexPath) override;
    void invalidateLayout() override;

private:
    // Works the places out when they are not known.
    void ensurePlaces();

    CGSize itemSize_{50, 50};
    CGFloat minimumLineSpacing_ = 10;
    CGFloat minimumInteritemSpacing_ = 10;
    UIEdgeInsets sectionInset_;
    bool placed_ = false;
    std::vector<std::vector<CGRect>> frames_;  // per section, per item
    CGSize contentSize_;
};
