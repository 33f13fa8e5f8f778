#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/ReusableViewPool.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegate.h"
#include "platform/ui/UICollectionViewLayout.h"
#include "platform/ui/UIScrollView.h"

class UITouchDriver;

enum UICollectionViewScrollPosition {
    UICollectionViewScrollPositionNone = 0,
    UICollectionViewScrollPositionTop = 1 << 0,
    UICollectionViewScrollPositionCenteredVertically = 1 << 1,
    UICollectionViewScrollPositionBottom = 1 << 2,
};

// Items placed by a layout. Lazy, as a table is: counts are asked when it lays
// out, and a cell only for an item whose frame (from the layout, for the
// visible rectangle) meets the bounds; items that leave the view go back to
// the reuse queue. Cells must be registered (registerClass / registerNib).
class UICollectionView : public UIScrollView {
public:
    UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);

    const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }
    // A null layout is ignored.
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout);
    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource);
    // Also the scroll view's delegate.
    std::shared_ptr<UICollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
    void setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    void registerClass(std::function<std::shared_ptr<UICollectionViewCell>(const std::string&)> factory,
                       const std::string& identifier);
    template <class Cell>
    void registerClass(const std::string& identifier) {
        registerClass([](const std::string&) { return std::make_shared<Cell>(CGRectZero); }, identifier);
    }
    void registerNib(const std::string& nibName, const std::string& identifier);
    // A waiting cell (prepared for reuse) or a new one; std::invalid_argument
    // for an identifier that was never registered.
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                 const NSIndexPath& indexPath);

    // Forgets counts, cells shown and the selection; asks again at the next layout.
    void reloadData();
    long numberOfSections();
    long numberOfItemsInSection(long section);

    // The layout's place for the item (content coordinates), or nullptr.
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
    std::optional<NSIndexPath> indexPathForCell(const std::shared_ptr<UICollectionViewCell>& cell);
    // The cell shown for the item; nullptr when it is not in view.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath);
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleItems();
    void scrollToItemAtIndexPath(const NSIndexPath& indexPath, UICollectionViewScrollPosition position, bool animated);

    // In code: the delegate hears nothing. Nothing deselects everything.
    void selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                               UICollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated);
    std::vector<NSIndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }

    void layoutSubviews() override;
    void setBounds(CGRect bounds) override;

private:
    friend class UITouchDriver;
    friend class UICollectionViewLayout;
    std::shared_ptr<UICollectionView> self();
    void ensureCounts();
    bool exists(const NSIndexPath& indexPath) const;
    void layoutNow();
    void putAway(const std::shared_ptr<UICollectionViewCell>& cell);
    void layoutInvalidated();
    // Tells the layout which view it serves (not possible while constructing).
    void attachLayout();
    // The user's tap on an item (UITouchDriver).
    bool userSelectItem(const NSIndexPath& indexPath);

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::weak_ptr<UICollectionViewDelegate> collectionDelegate_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    ReusableViewPool<UICollectionViewCell> pool_;
    bool countsKnown_ = false;
    bool layoutPrepared_ = false;
    bool layingOut_ = false;
    std::vector<long> counts_;
    std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> visible_;
    std::set<NSIndexPath> selected_;
};
