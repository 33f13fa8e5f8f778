/*
 * Builds the mileage settings table from section and row numbers and opens the matching screen
 * when a row is tapped. The unit and the currency are kept in AppSettingManager, so the cells read
 * them back whenever they are built. A unit change is stored first, then shown in the row, then
 * announced by a notification; a currency change reloads the table and is announced likewise. The
 * section count decides whether the log section is visible, which is why that section stands last.
 */
#include "shell/settings/MileageSettingsViewCtrl.h"

#include "catalog/screens/ExpenseListViewCtrl.h"
#include "catalog/screens/MerchantListViewCtrl.h"
#include "catalog/screens/MileageRatesViewController.h"
#include "catalog/screens/SelectCurrencyViewCtrl.h"
#include "catalog/screens/VehicleListViewCtrl.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISwitch.h"
#include "platform/ui/UITableViewCell.h"
#include "shell/controls/ZVBackButton.h"
#include "shell/settings/LogDetailsViewController.h"
#include "shell/settings/SettingsTable.h"
#include "store/AppConstants.h"
#include "store/AppSettingManager.h"
#include "store/AppNotifications.h"
#include "store/ZVCurrencyList.h"

namespace {
// The values are section indexes of the table and the first index of kRows, so both must keep this
// order. kLog has to stay directly before kSectionCount: hiding it means reporting kLog (3)
// sections instead of 4.
enum Section : long { kRates, kLists, kPreferences, kLog, kSectionCount };
enum PreferenceRow : long { kUnit, kCategory, kCurrency };

// One flag for the whole process, false until set, shared by all instances of the screen. Setting
// it does not reload a table that is already showing; the next section count picks it up.
bool& hiddenSectionsShown() {
    static bool shown = false;
    return shown;
}

// Needed after SettingsTable::row, which clears the detail text but leaves its colour, font and
// alignment alone.
void styleDetail(UILabel& detail) {
    detail.setTextAlignment(NSTextAlignment::Right);
    detail.setTextColor(AppConstants::app_theme_color());
    detail.setFont(UIFont::fontWithName("Avenir-Medium", 15));
}
}  // namespace

void MileageSettingsViewCtrl::setShowsHiddenSections(bool shows) { hiddenSectionsShown() = shows; }
bool MileageSettingsViewCtrl::showsHiddenSections() { return hiddenSectionsShown(); }

void MileageSettingsViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("Mileage Settings");
    tableView = SettingsTable::install(*this);
    ZVBackButton::installAsBackItem(*this);
}

// The unit is stored before anything else because updateUnitString reads it back, and observers of
// the notification then find the new value too.
void MileageSettingsViewCtrl::unitSwitch(bool on) {
    AppSettingManager::setAppUnitString(on ? "mi" : "Km");
    updateUnitString();
    NSNotificationCenter::defaultCenter().postNotificationName(kUnitSwitchChanged);
}

void MileageSettingsViewCtrl::updateUnitString() {
    auto cell = tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(kUnit, kPreferences));
    // Without a cell there is nothing to refresh; cellForRowAtIndexPath reads the stored unit when
    // it builds the row. Any stored value other than "mi" shows as kilometers.
    if (!cell) return;
    const bool miles = AppSettingManager::appUnitStringIs() == "mi";
    if (auto toggle = std::dynamic_pointer_cast<UISwitch>(cell->accessoryView())) toggle->setOn(miles);
    cell->detailTextLabel()->setText(miles ? "Miles" : "Kilometers");
    // The longer word needs the row's labels placed again.
    cell->setNeedsLayout();
}

// No currency is passed in: the rebuilt row asks AppSettingManager for the code, so the choice
// must be stored by then.
void MileageSettingsViewCtrl::didCurrencySelected() {
    tableView->reloadData();
    NSNotificationCenter::defaultCenter().postNotificationName(kCurrencyUpdateNotification);
}

long MileageSettingsViewCtrl::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    return showsHiddenSections() ? kSectionCount : kLog;
}

// Gives 1, 2, 3 and 1 rows for the four sections. The counts must match the filled entries of
// kRows, since the padding entries have a null title that cannot become a std::string.
long MileageSettingsViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == kRates || section == kLog ? 1 : section == kLists ? 2 : 3;
}

CGFloat MileageSettingsViewCtrl::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == kRates ? 20 : 5;
}

std::shared_ptr<UITableViewCell> MileageSettingsViewCtrl::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    struct Row {
        const char* title;
        const char* icon;
    };
    static const Row kRows[kSectionCount][3] = {
        {{"Mileage rates", "u_miles"}, {}, {}},
        {{"Vehicles", "u_vehicle"}, {"Merchants", "u_merchants"}, {}},
        {{"Unit", "u_unit"}, {"Expense category", "u_category"}, {"Currency", "u_currency"}},
        {{"Email Log", "s_email.png"}, {}, {}},
    };
    const Row& row = kRows[indexPath.section][indexPath.row];
    // True for Unit and Currency, the two rows with a text on the right; Expense category uses the
    // plain cell.
    const bool detail = indexPath.section == kPreferences && indexPath.row != kCategory;
    auto cell = SettingsTable::row(table, indexPath, row.title, row.icon, true, 15, detail);
    if (!detail) return cell;
    styleDetail(*cell->detailTextLabel());
    if (indexPath.row == kUnit) {
        const bool miles = AppSettingManager::appUnitStringIs() == "mi";
        auto toggle = std::make_shared<UISwitch>();
        toggle->setOn(miles);
        toggle->setOnTintColor(AppConstants::app_theme_color_light());
        // The handler is stored in the switch, which sits in this screen's own table. A weak
        // pointer keeps the switch from holding the screen alive, and the handler does nothing
        // once the screen is gone.
        std::weak_ptr<UIViewController> weak = weak_from_this();
        toggle->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
            auto self = std::static_pointer_cast<MileageSettingsViewCtrl>(weak.lock());
            if (self) self->unitSwitch(std::static_pointer_cast<UISwitch>(sender)->isOn());
        });
        // Takes the place of the arrow that SettingsTable::row put there.
        cell->setAccessoryView(toggle);
        cell->detailTextLabel()->setText(miles ? "Miles" : "Kilometers");
    } else {
        auto record = ZVCurrencyList::sharedManager().getCurrencyRecForCode(AppSettingManager::getCurrecy());
        // The record may be absent or lack a "CurrencyCode"; the detail is empty in both cases.
        // The default iterator is a mere placeholder: the next line tests the record first, so it
        // is not compared.
        const auto code = record ? record->find("CurrencyCode") : CurrencyRecord::const_iterator();
        cell->detailTextLabel()->setText(record && code != record->end() ? code->second : "");
    }
    return cell;
}

// Finds the next screen by section, then by row: section 1, row 1 gives the merchants. The last
// two branches test the row alone, because by then the section can only be kPreferences.
void MileageSettingsViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                      const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    std::shared_ptr<UIViewController> next;
    if (indexPath.section == kLog) {
        next = std::make_shared<LogDetailsViewController>();
    } else if (indexPath.section == kRates) {
        next = std::make_shared<MileageRatesViewController>();
        next->setTitle("Mileage Rate");
    } else if (indexPath.section == kLists) {
        if (indexPath.row == 0) {
            next = std::make_shared<VehicleListViewCtrl>();
        } else {
            next = std::make_shared<MerchantListViewCtrl>();
            next->setTitle("Merchants");
        }
    } else if (indexPath.row == kCategory) {
        next = std::make_shared<ExpenseListViewCtrl>();
    } else if (indexPath.row == kCurrency) {
        auto currency = std::make_shared<SelectCurrencyViewCtrl>();
        currency->setTitle("Select Currency");
        // Makes this screen the one told through didCurrencySelected, which refreshes the currency
        // row.
        currency->setDelegate(std::static_pointer_cast<MileageSettingsViewCtrl>(shared_from_this()));
        next = currency;
    }
    // The unit row is only deselected.
    if (next && navigationController()) navigationController()->pushViewController(next, true);
}
