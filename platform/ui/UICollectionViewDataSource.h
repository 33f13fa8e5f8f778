#pragma once
#include <memory>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UICollectionViewCell.h"

class UICollectionView;

// What a collection view shows. A cell is asked for only when its item comes
// into view; cells come from dequeueReusableCellWithReuseIdentifier.
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual long numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, long section) = 0;
    virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        const std::shared_ptr<UICollectionView>& collectionView, const NSIndexPath& indexPath) = 0;
    virtual long numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>& collectionView) {
        (void)collectionView;
        return 1;
    }
};
