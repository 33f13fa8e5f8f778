#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UICollectionViewFlowLayout.h"

// A flow layout whose rows are centred in the collection's width, items
// minimumInteritemSpacing apart (the plain flow layout spreads a row's items
// out to both insets).
class CentredFlowLayout : public UICollectionViewFlowLayout {
public:
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) override;
};
