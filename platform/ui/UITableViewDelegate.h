#pragma once
#include <memory>
#include <optional>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UITableViewCell.h"

class UITableView;

// Heights, headers and footers of a table, and the user's touches on its rows
// (also its scroll view's delegate); every member is optional.
class UITableViewDelegate : public UIScrollViewDelegate {
public:
    // The table's rowHeight unless overridden; UITableViewAutomaticDimension
    // takes the cell's own height once it has been shown (the estimate before).
    virtual CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                            const NSIndexPath& indexPath);
    // UITableViewAutomaticDimension unless overridden: the table's section
    // header (footer) height when the section has a title or the table is
    // grouped, else none.
    virtual CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section);
    virtual CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section);
    // Asked when the section's header (footer) comes into view; nullptr: the
    // data source's title, if any.
    virtual std::shared_ptr<UIView> viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView,
                                                           long section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<UIView> viewForFooterInSection(const std::shared_ptr<UITableView>& tableView,
                                                           long section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual void willDisplayCell(const std::shared_ptr<UITableView>& tableView,
                                 const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }

    virtual bool shouldHighlightRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                               const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    virtual void didHighlightRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                            const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void didUnhighlightRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                              const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // The row to select instead (nothing: no selection); the tapped row unless overridden.
    virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                const NSIndexPath& indexPath) {
        (void)tableView;
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                           const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void accessoryButtonTappedForRowWithIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                          const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    // Delete unless overridden.
    virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                      const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return UITableViewCellEditingStyleDelete;
    }
};
