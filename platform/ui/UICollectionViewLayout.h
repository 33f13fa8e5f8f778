#pragma once
#include <memory>
#include <vector>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UICollectionViewLayoutAttributes.h"
#include "platform/ui/UIGeometry.h"

class UICollectionView;

// Places a collection view's items. The collection view asks for the content
// size and the attributes of the items in its visible rectangle whenever it
// lays out; subclasses work the places out in prepareLayout.
class UICollectionViewLayout : public std::enable_shared_from_this<UICollectionViewLayout> {
public:
    virtual ~UICollectionViewLayout() = default;

    // The collection view this layout serves, or nullptr.
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }

    // Called before the collection view asks for places, after an invalidation.
    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() { return CGSizeZero; }
    // The items whose frames meet `rect`, in index path order.
    virtual std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) {
        (void)rect;
        return {};
    }
    virtual std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const NSIndexPath& indexPath) {
        (void)indexPath;
        return nullptr;
    }
    // The places are out of date: the collection view lays out again.
    virtual void invalidateLayout();

private:
    friend class UICollectionView;
    std::weak_ptr<UICollectionView> collectionView_;
};
