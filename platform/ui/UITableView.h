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
#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"

class TableRowSwipe;
class UITouchDriver;

enum UITableViewStyle {
    UITableViewStylePlain = 0,
    UITableViewStyleGrouped = 1,
    UITableViewStyleInsetGrouped = 2,
};

enum UITableViewRowAnimation {
    UITableViewRowAnimationFade = 0,
    UITableViewRowAnimationRight = 1,
    UITableViewRowAnimationLeft = 2,
    UITableViewRowAnimationTop = 3,
    UITableViewRowAnimationBottom = 4,
    UITableViewRowAnimationNone = 5,
    UITableViewRowAnimationMiddle = 6,
    UITableViewRowAnimationAutomatic = 100,
};

enum UITableViewScrollPosition {
    UITableViewScrollPositionNone = 0,
    UITableViewScrollPositionTop = 1,
    UITableViewScrollPositionMiddle = 2,
    UITableViewScrollPositionBottom = 3,
};

enum UITableViewCellSeparatorStyle {
    UITableViewCellSeparatorStyleNone = 0,
    UITableViewCellSeparatorStyleSingleLine = 1,
};

// A height that the table works out itself (see UITableViewDelegate).
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

// Rows in sections, stacked top to bottom: the table header view, then per
// section its header, rows and footer, then the table footer view.
//
// Lazy, as on the platform: counts and heights are asked when the table lays
// out (layoutIfNeeded, or any query below), and a cell only for a row whose
// rectangle meets the bounds at the current content offset; scrolling asks
// for the rows that come into view. Rows that leave the view go back to the
// reuse queue of their identifier. Updates (insert, delete, reload) are
// checked against the data source's new counts; an inconsistent update is
// logged and the table reloads instead (the platform would stop the program).
//
// A row the user may delete (see canSwipeToDelete) moves with a sideways drag
// and shows its Delete button (see TableRowSwipe).
class UITableView : public UIScrollView {
public:
    static UIAppearance<UITableView>& appearance() { return UIAppearance<UITableView>::shared(); }
    static constexpr CGFloat kDefaultRowHeight = 44;
    static constexpr CGFloat kPlainSectionHeaderHeight = 28;
    static constexpr CGFloat kGroupedSectionHeaderHeight = 18;

    explicit UITableView(CGRect frame = CGRectZero, UITableViewStyle style = UITableViewStylePlain);
    ~UITableView() override;

    UITableViewStyle style() const { return style_; }
    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
    // Also the scroll view's delegate.
    std::shared_ptr<UITableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    // 44 by default; UITableViewAutomaticDimension: each cell's own height.
    CGFloat rowHeight() const { return rowHeight_; }
    void setRowHeight(CGFloat height);
    // Stands for automatic rows not shown yet; 44 when not positive.
    CGFloat estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(CGFloat height);
    CGFloat sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(CGFloat height);
    CGFloat sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(CGFloat height);
    UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style) { separatorStyle_ = style; }
    const std::shared_ptr<UIColor>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::shared_ptr<UIColor> color) { separatorColor_ = std::move(color); }
    UIEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets insets) { separatorInset_ = insets; }
    // Above the first section and below the last, at the table's width and their own height.
    const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<UIView> view);
    // Behind everything, filling the visible area.
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    void setEditing(bool editing, bool animated);

    // --- Cells ---------------------------------------------------------------
    // New cells for `identifier` come from `factory` / the interface file
    // `nibName` (its first cell; see ReusableViewPool) / make_shared<Cell>(style
    // default, identifier).
    void registerClass(std::function<std::shared_ptr<UITableViewCell>(const std::string&)> factory,
                       const std::string& identifier);
    template <class Cell>
    void registerClass(const std::string& identifier) {
        registerClass([](const std::string& id) { return std::make_shared<Cell>(UITableViewCellStyleDefault, id); },
                      identifier);
    }
    void registerNib(const std::string& nibName, const std::string& identifier);
    // A cell waiting for reuse under `identifier` (prepared for reuse), else a
    // new one when the identifier is registered, else nullptr.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The same, for a registered identifier only: std::invalid_argument otherwise.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                       const NSIndexPath& indexPath);

    // --- Data ----------------------------------------------------------------
    // Forgets every count, height and cell shown (they go to the reuse queues)
    // and the selection; the table asks again when it next lays out.
    void reloadData();
    // The rows are asked for again (the sections may change their row counts).
    void reloadSections(const std::vector<long>& sections, UITableViewRowAnimation animation);
    // Rows by their index paths before the update.
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    // Rows by their index paths after the update.
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    // Rows by their index paths before the update.
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    // Updates between these take effect together at the outermost endUpdates.
    void beginUpdates();
    void endUpdates();

    long numberOfSections();
    // 0 for a section that does not exist.
    long numberOfRowsInSection(long section);

    // --- Geometry and cells shown --------------------------------------------
    // In the table's content coordinates; zero for a row that does not exist.
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
    CGRect rectForHeaderInSection(long section);
    // The row under a point (content coordinates).
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    // The index path of a cell shown; nothing for other cells.
    std::optional<NSIndexPath> indexPathForCell(const std::shared_ptr<UITableViewCell>& cell);
    // The cell shown for the row; nullptr when the row is not in view.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    // Cells shown, in index path order.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    // The header shown for a section, or nullptr.
    std::shared_ptr<UIView> headerViewForSection(long section);
    std::shared_ptr<UIView> footerViewForSection(long section);
    // Scrolls the row to the top, middle or bottom (none: the least that shows
    // it), within the content.
    void scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position, bool animated);

    // --- Selection -------------------------------------------------------------
    // In code: the delegate hears nothing. Nothing deselects everything.
    void selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                              UITableViewScrollPosition position);
    void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);
    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    std::vector<NSIndexPath> indexPathsForSelectedRows() const;

    // Whether a swipe on the row offers Delete: the data source implements
    // commitEditingStyle and can edit the row, and the delegate's editing
    // style for it is delete.
    bool canSwipeToDelete(const NSIndexPath& indexPath);

    void layoutSubviews() override;

protected:
    // A scroll closes the row open on its Delete button.
    void didScroll() override;

private:
    friend class TableRowSwipe;
    friend class UITouchDriver;
    struct Section {
        long rows = 0;
        CGFloat top = 0;  // the header's top
        CGFloat header = 0;
        CGFloat footer = 0;
        std::vector<CGFloat> rowTops;
        std::vector<CGFloat> heights;
        std::string headerTitle;
        std::string footerTitle;
    };
    struct Updates {
        std::vector<NSIndexPath> inserted;
        std::vector<NSIndexPath> deleted;
        std::vector<NSIndexPath> reloaded;
        std::set<long> reloadedSections;
    };

    std::shared_ptr<UITableView> self();
    // Asks counts, titles and heights when they are not known.
    void ensureData();
    // Stacks the sections from their heights and sets the content size.
    void placeSections();
    CGFloat rowHeightFor(const NSIndexPath& indexPath);
    bool exists(const NSIndexPath& indexPath) const;
    // Lays out unless it is already laying out (a data source calling back).
    void layoutNow();
    // One pass; returns whether an automatic height changed (another pass is due).
    bool layoutPass();
    std::shared_ptr<UIView> makeSupplementary(long section, bool header);
    void putAway(const std::shared_ptr<UITableViewCell>& cell);
    void dropVisible();
    void applyUpdates(Updates updates);
    // The user's tap on a row (UITouchDriver): highlight, selection and the delegate calls.
    bool userSelectRow(const NSIndexPath& indexPath);
    // The user's tap on the Delete button of a row swiped open: the delete is committed.
    bool userDeleteRow(const NSIndexPath& indexPath);

    UITableViewStyle style_;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    CGFloat rowHeight_ = kDefaultRowHeight;
    CGFloat estimatedRowHeight_ = 0;
    CGFloat sectionHeaderHeight_;
    CGFloat sectionFooterHeight_;
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyleSingleLine;
    std::shared_ptr<UIColor> separatorColor_ = UIColor::colorWithWhite(0.78, 1);
    UIEdgeInsets separatorInset_{0, 15, 0, 0};
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<UIView> tableFooterView_;
    std::shared_ptr<UIView> backgroundView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;

    ReusableViewPool<UITableViewCell> pool_;
    bool dataKnown_ = false;
    bool layingOut_ = false;
    std::vector<Section> sections_;
    std::map<NSIndexPath, CGFloat> measuredHeights_;  // automatic rows, once shown
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
    std::map<long, std::shared_ptr<UIView>> headers_;
    std::map<long, std::shared_ptr<UIView>> footers_;
    std::set<NSIndexPath> selected_;
    int updateDepth_ = 0;
    Updates pending_;
    std::unique_ptr<TableRowSwipe> rowSwipe_;
};
