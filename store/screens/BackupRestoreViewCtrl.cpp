/*
 * Lists the backup choices and opens the screen for the tapped one. Loading the view fills the
 * table outlet, which the later steps use, and the table then asks this controller for its
 * sections and cells. One flag, read from the restore controller, decides whether the undo section
 * exists, so the flag and the table are refreshed together.
 */
#include "store/screens/BackupRestoreViewCtrl.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UINavigationController.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"
#include "store/backup/RestoreController.h"
#include "store/screens/BackupScreenNibs.h"
#include "store/screens/BackupScreenStyle.h"
#include "store/screens/EmailBackupViewCtrl.h"
#include "store/screens/UndoRestoreViewCtrl.h"

namespace {
const char* const kCellIdentifier = "kCellIdentifier";
constexpr long kEmailBackupSection = 0;
constexpr long kUndoRestoreSection = 1;
}  // namespace

void BackupRestoreViewCtrl::loadView() {
    // Registration has to come first, because the load below looks the name up in the registry.
    // The load also sets the table outlet that viewDidLoad needs.
    registerBackupScreenNibs();
    setView(NibRegistry::loadNibNamed("BackupRestoreViewCtrl", this).front());
}

void BackupRestoreViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    restoreCtrl_ = std::make_shared<RestoreController>();
    isOrginalDataExists_ = restoreCtrl_->isOrgExists();
    view()->setBackgroundColor(AppConstants::app_background_color());
    tableView->setBackgroundColor(UIColor::clearColor());
    BackupScreenStyle::setShadow(*tableView);
    // Registering the class lets the dequeue in cellForRowAtIndexPath make a cell when there is
    // none to reuse.
    tableView->registerClass<UITableViewCell>(kCellIdentifier);
    BackupScreenStyle::addBackButton(*this);
}

void BackupRestoreViewCtrl::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // An undo or a restore may have happened since the list was last shown. The flag is read
    // before the reload so that the section count matches it.
    isOrginalDataExists_ = restoreCtrl_->isOrgExists();
    tableView->reloadData();
}

long BackupRestoreViewCtrl::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    // The undo section is last, so leaving it out does not shift the email section from index 0.
    return isOrginalDataExists_ ? 2 : 1;
}

long BackupRestoreViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) { return 1; }

std::string BackupRestoreViewCtrl::titleForHeaderInSection(const std::shared_ptr<UITableView>&, long section) {
    return section == kUndoRestoreSection ? "UNDO RESTORE" : "";
}

std::shared_ptr<UITableViewCell> BackupRestoreViewCtrl::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = table->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    cell->setSelectionStyle(UITableViewCellSelectionStyleGray);
    cell->setBackgroundColor(UIColor::whiteColor());
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    // Both sections share one reuse identifier, so text and image are set for either case and a
    // reused cell keeps nothing of its former section.
    const bool email = indexPath.section == kEmailBackupSection;
    cell->textLabel()->setText(email ? "Email Backup" : "Undo Last Restore");
    cell->imageView()->setImage(UIImage::imageNamed(email ? "u_email_backup.png" : "u_undo_restore.png"));
    return ZVShadowTableViewCell::setShadowForCell(table, cell, indexPath);
}

void BackupRestoreViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                    const NSIndexPath& indexPath) {
    // Deselecting comes before the navigation check, so the row does not stay highlighted when
    // there is nowhere to push.
    table->deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    if (!navigation) return;
    std::shared_ptr<UIViewController> next;
    if (indexPath.section == kEmailBackupSection) {
        next = std::make_shared<EmailBackupViewCtrl>();
        next->setTitle("Email Backup");
    } else {
        next = std::make_shared<UndoRestoreViewCtrl>();
        next->setTitle("Undo Last Restore");
    }
    navigation->pushViewController(next, true);
}
