#pragma once
#include <functional>
#include <memory>

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "store/AppNotifications.h"

// The settings tab: trip settings (short trips, automatic detection), backup
// and restore, mileage settings, alerts, support mail and information.
class SettingsViewCtrl : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    // Reloads on the next turn, so the switch and details follow the settings.
    void viewWillAppear(bool animated) override;

    // Presents the profile screen inside a new navigation controller, full screen.
    void profileButtonTapped();
    // The support mail, when the device can send mail.
    void supportEmail();
    // Stores the switch's state and posts kAutoDetectSwitchChanged; detection
    // itself follows at the next 30-second tick.
    void autoDetectSwitch(bool on);

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::string titleForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::string titleForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    // The footer wraps: the trip-settings text runs over several lines.
    std::shared_ptr<UIView> viewForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<UITableView> tableView;
    // Makes the profile screen (the application's screen set-up provides it).
    std::function<std::shared_ptr<UIViewController>()> profileScreenMaker_;

private:
    void push(const std::shared_ptr<UIViewController>& screen);
    std::shared_ptr<UIViewController> presenter();
    void reloadSoon();
};
