#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UICollectionViewFlowLayout.h"

// A flow layout whose rows are packed to the left, items `cellSpacing` apart,
// rows 10 points apart, no section inset (tag clouds).
class CustomViewFlowLayout : public UICollectionViewFlowLayout {
public:
    static constexpr CGFloat kLineSpacing = 10;

    double cellSpacing() const { return cellSpacing_; }
    void setCellSpacing(double spacing) { cellSpacing_ = spacing; }

    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) override;

private:
    double cellSpacing_ = 10;
};
