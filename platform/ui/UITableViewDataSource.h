#pragma once
#include <memory>
#include <string>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UITableViewCell.h"

class UITableView;

// What a table shows. The table asks for counts when it lays out, and for a
// cell only when that row comes into view.
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) = 0;
    // Must not return nullptr (the row then shows an empty cell, and a log line says why).
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                   const NSIndexPath& indexPath) = 0;
    // 1 unless overridden.
    virtual long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) {
        (void)tableView;
        return 1;
    }
    // Empty: no title.
    virtual std::string titleForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) {
        (void)tableView;
        (void)section;
        return "";
    }
    virtual std::string titleForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) {
        (void)tableView;
        (void)section;
        return "";
    }
    virtual bool canEditRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    // Whether this data source implements commitEditingStyle: the platform
    // offers swipe-to-delete only to one that does, so one that does answers true.
    virtual bool respondsToCommitEditingStyle() const { return false; }
    // The user confirmed deleting (or inserting) the row; the data source
    // changes its data and tells the table (deleteRowsAtIndexPaths).
    virtual void commitEditingStyle(const std::shared_ptr<UITableView>& tableView,
                                    UITableViewCellEditingStyle editingStyle, const NSIndexPath& indexPath) {
        (void)tableView;
        (void)editingStyle;
        (void)indexPath;
    }
};
