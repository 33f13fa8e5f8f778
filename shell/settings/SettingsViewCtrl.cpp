/*
 * Runs the main settings table: it draws the rows, stores the automatic detection switch and leads
 * to the further screens. The values shown come from AppSettingManager each time the table loads,
 * so a change is stored first and a reload then brings row and footer into line. Reloads are put
 * off to a later turn of the main queue. Sub-screens are pushed on the navigation controller,
 * while the profile and the support mail are presented over whatever is on top.
 */
#include "shell/settings/SettingsViewCtrl.h"

#include "account/services/AppVersion.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/controls/MileConstants.h"
#include "shell/media/ZVMailComposer.h"
#include "shell/settings/AlertSettingsViewCtrl.h"
#include "shell/settings/InfoViewCtrl.h"
#include "shell/settings/MileageSettingsViewCtrl.h"
#include "shell/settings/SettingsTable.h"
#include "shell/settings/SupportAddresses.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"
#include "store/DeviceModelInfo.h"
#include "store/DeviceModelData.h"
#include "store/screens/BackupRestoreViewCtrl.h"
#include "tracking/screens/CaptureShortTripsViewCtrl.h"

namespace {
// Serves both as the section index of the table and as the first index of kRows, so a new section
// must be entered at the same place in both.
enum Section : long { kTripSettings, kBackup, kMileage, kAlerts, kSupport, kSectionCount };
}  // namespace

void SettingsViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    // install hands out shared pointers to this screen, so the controller must be owned by a
    // shared_ptr before its view loads.
    tableView = SettingsTable::install(*this);
    auto profile = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 50));
    profile->setImage(UIImage::imageNamed("u_profile.png"), UIControlStateNormal);
    // The button keeps its handler for as long as it lives; a weak pointer avoids the screen
    // holding itself alive through its own navigation item.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    profile->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto self = std::static_pointer_cast<SettingsViewCtrl>(weak.lock())) self->profileButtonTapped();
    });
    navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(profile));
}

void SettingsViewCtrl::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    reloadSoon();
}

// Called from the switch's own handler by way of autoDetectSwitch, so an immediate reload would
// rebuild the row while its switch is still reporting the change. The screen may be gone when the
// block runs, hence the weak pointer. The table must exist by then, which viewDidLoad sees to.
void SettingsViewCtrl::reloadSoon() {
    std::weak_ptr<UIViewController> weak = weak_from_this();
    dispatch_async_main([weak] {
        if (auto self = std::static_pointer_cast<SettingsViewCtrl>(weak.lock())) self->tableView->reloadData();
    });
}

void SettingsViewCtrl::profileButtonTapped() {
    // Until the maker has been set, a tap on the profile button does nothing.
    if (!profileScreenMaker_) return;
    auto navigation = std::make_shared<UINavigationController>();
    // The maker runs at every tap, so the profile opens as a new screen each time. It is set
    // without animation because the navigation controller is not on screen yet.
    navigation->setViewControllers({profileScreenMaker_()}, false);
    navigation->setModalPresentationStyle(UIModalPresentationFullScreen);
    presenter()->presentViewController(navigation, true, nullptr);
}

void SettingsViewCtrl::supportEmail() {
    const std::string subject = stringWithFormat("Drivlo - %@:Comments", AppVersion::shortVersionString());
    const DeviceModelInfo device;
    // The phone's line names its system's version ("iOS Version : 17.4"); a
    // desktop's kernel version says nothing to support, its system's name does.
    const std::string body = stringWithFormat("\n\n\n\n\n\n Device : %@ \n System : %@",
                                              device.getDeviceModel()->deviceModelStr_, device.getDeviceSystemName());
    // Whether mail can be sent is read from the composer itself, so it is built first and simply
    // dropped when canSendMail_ is false. The empty optional means that no data goes along.
    auto composer = ZVMailComposer::initWithSubject(subject, body, "", {SupportAddresses::kSupport},
                                                    std::optional<Bytes>(), "");
    if (composer->canSendMail_) presenter()->presentViewController(composer, true, nullptr);
}

// Stored before the reload and the notification, as both lead to code that may read the setting.
// The whole table is reloaded, not just the row, because the section's footer text and its height
// depend on the setting as well.
void SettingsViewCtrl::autoDetectSwitch(bool on) {
    AppSettingManager::setIsAutoDetect(on);
    reloadSoon();
    NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
}

long SettingsViewCtrl::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) { return kSectionCount; }

// Gives 2, 1, 1, 1 and 2 rows. These must agree with the filled entries of kRows, whose padding
// entries have null titles.
long SettingsViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == kTripSettings || section == kSupport ? 2 : 1;
}

// The two sections named here are the ones heightForHeaderInSection gives 30 points; a new title
// needs the same height there.
std::string SettingsViewCtrl::titleForHeaderInSection(const std::shared_ptr<UITableView>&, long section) {
    if (section == kTripSettings) return "Trip Settings";
    if (section == kBackup) return "Backup and Protect Data";
    return "";
}

// Source of both the footer view and its height. The text follows the stored setting, so it
// changes with the switch only after a reload. The other sections return an empty text, which
// footerHeight turns into a gap of 5 points.
std::string SettingsViewCtrl::titleForFooterInSection(const std::shared_ptr<UITableView>&, long section) {
    if (section != kTripSettings) return "";
    return AppSettingManager::isAutoDetect()
               ? "Trips are automatically detected and mileage is automatically logged. Keep the App minimized and "
                 "running."
               : "When automatic Trip detection is off, please go to home screen to enable automatic tracking whenever "
                 "needed.";
}

CGFloat SettingsViewCtrl::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == kTripSettings || section == kBackup ? 30 : 5;
}

std::shared_ptr<UITableViewCell> SettingsViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                         const NSIndexPath& indexPath) {
    struct Row {
        const char* title;
        const char* icon;
    };
    // Indexed by section, then row; {} fills the second place of sections with a single row. The
    // icons are drawn in their own colours, as the call below passes false for templated.
    static const Row kRows[kSectionCount][2] = {
        {{"Capture Short Trips", "u_short_miles.png"}, {"Automatic Trip Detection", "u_miles.png"}},
        {{"Backup / Restore", "u_email_backup.png"}, {}},
        {{"Mileage Settings", "u_mileage_settings.png"}, {}},
        {{"Alerts", "u_notification.png"}, {}},
        {{"Support", "u_email.png"}, {"Info", "u_info.png"}},
    };
    const Row& row = kRows[indexPath.section][indexPath.row];
    // The one row with a detail text. It needs the detail cell, because the code below writes to
    // its detail label.
    const bool shortTrips = indexPath.section == kTripSettings && indexPath.row == 0;
    auto cell = SettingsTable::row(table, indexPath, row.title, row.icon, false, 15, shortTrips);
    // The other sections are complete as built; the trip rows still need their value or switch.
    if (indexPath.section != kTripSettings) return cell;
    if (indexPath.row == 0) {
        cell->detailTextLabel()->setText(AppSettingManager::isCaptureShortTrips() ? "YES" : "NO");
        cell->detailTextLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
        cell->detailTextLabel()->setTextColor(MileConstants::businessTextColor());
    } else {
        auto toggle = std::make_shared<UISwitch>();
        // Set from the stored setting each time the row is built, so a reload cannot leave the
        // switch at an outdated position.
        toggle->setOn(AppSettingManager::isAutoDetect());
        toggle->setOnTintColor(AppConstants::app_theme_color_light());
        // Weak, because the switch belongs to this screen's table and would otherwise keep the
        // screen alive through its handler.
        std::weak_ptr<UIViewController> weak = weak_from_this();
        toggle->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
            auto self = std::static_pointer_cast<SettingsViewCtrl>(weak.lock());
            if (self) self->autoDetectSwitch(std::static_pointer_cast<UISwitch>(sender)->isOn());
        });
        // Replaces the arrow, in keeping with a row that opens nothing when tapped.
        cell->setAccessoryView(toggle);
    }
    return cell;
}

// Deselects first, so the row is not left highlighted when the user comes back or when the tap
// opens nothing.
void SettingsViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.section) {
        case kTripSettings:
            // The detection row carries its switch and opens nothing.
            if (indexPath.row == 0) {
                auto shortTrips = std::make_shared<CaptureShortTripsViewCtrl>();
                shortTrips->setTitle("Capture Short Trips");
                push(shortTrips);
            }
            break;
        case kBackup: {
            auto backup = std::make_shared<BackupRestoreViewCtrl>();
            backup->setTitle("Backup / Restore");
            push(backup);
            break;
        }
        case kMileage:
            push(std::make_shared<MileageSettingsViewCtrl>());
            break;
        case kAlerts:
            push(std::make_shared<AlertSettingsViewCtrl>());
            break;
        case kSupport:
            // Row 0 presents a mail over the current screen; row 1 pushes the information screen
            // like the other sections do.
            if (indexPath.row == 0) {
                supportEmail();
            } else {
                auto info = std::make_shared<InfoViewCtrl>();
                info->setTitle("Info");
                push(info);
            }
            break;
        default:
            break;
    }
}

// The tab bar lies in the root controller's view without being its child, so
// screens are presented from the top of the window's presentation chain.
std::shared_ptr<UIViewController> SettingsViewCtrl::presenter() {
    auto top = AppCentral::instance().currentTopViewController();
    // Falls back to this screen when no top controller is known, so callers get a presenter in
    // either case.
    return top ? top : shared_from_this();
}

void SettingsViewCtrl::push(const std::shared_ptr<UIViewController>& screen) {
    // Outside a navigation controller the screen is dropped and the tap has no further effect.
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

// Passes the same text as heightForFooterInSection, so the label fits the height the table
// reserves for it.
std::shared_ptr<UIView> SettingsViewCtrl::viewForFooterInSection(const std::shared_ptr<UITableView>& table, long section) {
    return SettingsTable::footer(table, titleForFooterInSection(table, section));
}

CGFloat SettingsViewCtrl::heightForFooterInSection(const std::shared_ptr<UITableView>& table, long section) {
    return SettingsTable::footerHeight(table, titleForFooterInSection(table, section));
}
