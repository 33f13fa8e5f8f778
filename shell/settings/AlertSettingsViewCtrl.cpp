/*
 * Shows a one-row table whose switch turns the daily reminder on or off. The stored setting
 * decides what is shown: a flip of the switch writes it, schedules or withdraws the notices, then
 * reloads the table, and the reload reads the setting back for both the switch and the footer
 * text.
 */
#include "shell/settings/AlertSettingsViewCtrl.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/controls/ZVBackButton.h"
#include "shell/notifications/AppNotificationSettings.h"
#include "shell/settings/SettingsTable.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"

void AlertSettingsViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("Alerts");
    tableView = SettingsTable::install(*this);
    ZVBackButton::installAsBackItem(*this);
}

void AlertSettingsViewCtrl::dailyReminderAlert(bool on) {
    AppSettingManager::setIsDailyReminderAlert(on);
    if (on)
        AppNotificationSettings::instance().scheduleDailyAlert();
    else
        AppNotificationSettings::instance().resetDailyAlert();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Queued rather than run at once, because the call comes from the switch's own handler and the
    // reload builds a new switch in its place. The page may be closed by then, hence the weak
    // pointer.
    dispatch_async_main([weak] {
        if (auto self = std::static_pointer_cast<AlertSettingsViewCtrl>(weak.lock())) self->tableView->reloadData();
    });
}

long AlertSettingsViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return 1; }

std::string AlertSettingsViewCtrl::titleForFooterInSection(const std::shared_ptr<UITableView>&, long) {
    return AppSettingManager::isDailyReminderAlert()
               ? "Reminds everyday morning if the App is not actively running."
               : "Daily reminder is off, and it is recommended to keep it on, if you plan to track mileage everyday.";
}

CGFloat AlertSettingsViewCtrl::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) { return 20; }

std::shared_ptr<UITableViewCell> AlertSettingsViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                              const NSIndexPath& indexPath) {
    auto cell = SettingsTable::row(table, indexPath, "Daily reminder alert", "u_notification.png", true);
    // A new switch is made for each request of the cell and takes its position from the stored
    // setting.
    auto toggle = std::make_shared<UISwitch>();
    toggle->setOn(AppSettingManager::isDailyReminderAlert());
    toggle->setOnTintColor(AppConstants::app_theme_color_light());
    // The controller holds the table, and through it the cell and this switch, so a strong capture
    // would form a cycle.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    toggle->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
        auto self = std::static_pointer_cast<AlertSettingsViewCtrl>(weak.lock());
        if (self) self->dailyReminderAlert(std::static_pointer_cast<UISwitch>(sender)->isOn());
    });
    cell->setAccessoryView(toggle);
    return cell;
}

void AlertSettingsViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                    const NSIndexPath& indexPath) {
    // A tap on the row itself changes nothing; only the switch does.
    table->deselectRowAtIndexPath(indexPath, true);
}

std::shared_ptr<UIView> AlertSettingsViewCtrl::viewForFooterInSection(const std::shared_ptr<UITableView>& table, long section) {
    return SettingsTable::footer(table, titleForFooterInSection(table, section));
}

// Measures the same text that viewForFooterInSection() shows, so the height follows when the
// setting changes the wording.
CGFloat AlertSettingsViewCtrl::heightForFooterInSection(const std::shared_ptr<UITableView>& table, long section) {
    return SettingsTable::footerHeight(table, titleForFooterInSection(table, section));
}
