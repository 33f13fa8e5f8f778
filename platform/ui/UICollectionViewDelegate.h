/*
 * Lets a collection view ask and tell its delegate about items without the delegate having to
 * implement anything. The questions answer true and the notifications do nothing until overridden,
 * so a subclass writes just what differs. The second class adds the numbers a flow layout reads
 * while it works out places. The layout finds it by a dynamic cast of the collection view's
 * delegate, so an object has to derive from that class for its sizes and spacing to count.
 */
#pragma once
#include <memory>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIScrollViewDelegate.h"

// Declarations are enough here, as both types appear just inside shared_ptr references; the full
// headers are not needed.
class UICollectionView;
class UICollectionViewLayout;

// The user's touches on a collection view's items (also its scroll view's
// delegate); every member is optional.
class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    virtual void didHighlightItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                             const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void didUnhighlightItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                               const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual bool shouldSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                             const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
        return true;
    }
    virtual void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                          const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void didDeselectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                            const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)indexPath;
    }
    virtual void willDisplayCell(const std::shared_ptr<UICollectionView>& collectionView,
                                 const std::shared_ptr<UICollectionViewCell>& cell, const NSIndexPath& indexPath) {
        (void)collectionView;
        (void)cell;
        (void)indexPath;
    }
};

// Per-item sizes and per-section spacing for a flow layout; each defaults to
// the layout's own value.
class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
public:
    // The flow layout asks this for each item on every pass, so a slow answer is paid once per
    // item. A negative or non-finite side makes the item empty, and a width beyond the room
    // between the insets is cut to it.
    virtual CGSize layout_sizeForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                 const std::shared_ptr<UICollectionViewLayout>& layout,
                                                 const NSIndexPath& indexPath);
    virtual UIEdgeInsets layout_insetForSectionAtIndex(const std::shared_ptr<UICollectionView>& collectionView,
                                                       const std::shared_ptr<UICollectionViewLayout>& layout,
                                                       long section);
    // Added between two lines of a section, not before its first or after its last.
    virtual CGFloat layout_minimumLineSpacingForSectionAtIndex(const std::shared_ptr<UICollectionView>& collectionView,
                                                               const std::shared_ptr<UICollectionViewLayout>& layout,
                                                               long section);
    // Decides how many items fit on a line; the gap finally used may be wider.
    virtual CGFloat layout_minimumInteritemSpacingForSectionAtIndex(
        const std::shared_ptr<UICollectionView>& collectionView, const std::shared_ptr<UICollectionViewLayout>& layout,
        long section);
};
