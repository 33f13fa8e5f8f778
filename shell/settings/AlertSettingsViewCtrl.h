#pragma once
#include <memory>

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

// The daily reminder switch.
class AlertSettingsViewCtrl : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;

    // On stores YES and schedules the daily reminders; off stores NO and
    // withdraws every notice of the application.
    void dailyReminderAlert(bool on);

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::string titleForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    // The footer wraps: the trip-settings text runs over several lines.
    std::shared_ptr<UIView> viewForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<UITableView> tableView;
};
