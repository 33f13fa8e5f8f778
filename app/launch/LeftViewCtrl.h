#pragma once
#include <memory>
#include <vector>

#include "app/launch/MenuItem.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class LeftMenuObserver;
class RootViewCtrl;
class UITableView;
class ZovSplitViewCtrl;

// The split layout's side menu: the application's name over one row per
// menu item; the chosen row is told to the observer and drawn in the dark
// theme colour with its highlighted icon.
class LeftViewCtrl : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kRowHeight = 70;
    // Rows are redrawn this long after a choice, once the page has slid in.
    static constexpr double kReloadDelay = 0.5;

    LeftViewCtrl(std::weak_ptr<LeftMenuObserver> observer, std::weak_ptr<RootViewCtrl> rootViewCtrl,
                 std::vector<std::shared_ptr<MenuItem>> menuItems, std::weak_ptr<ZovSplitViewCtrl> splitViewCtrl);

    void viewDidLoad() override;
    void reloadTable();

    long selectedIndex() const { return selectedIndex_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                    const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

private:
    void addTitleBars();

    long selectedIndex_ = 0;
    std::vector<std::shared_ptr<MenuItem>> menuItems_;
    std::weak_ptr<LeftMenuObserver> observer_;
    std::shared_ptr<UITableView> tableView_;
    std::weak_ptr<ZovSplitViewCtrl> splitViewCtrl_;
    std::weak_ptr<RootViewCtrl> rootViewCtrl_;
};
