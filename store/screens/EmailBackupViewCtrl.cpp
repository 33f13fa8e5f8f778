/*
 * Shows the backup and restore panels and starts the mailing when the button is tapped. Loading
 * the view sets the panel outlets, which viewDidLoad then styles.
 */
#include "store/screens/EmailBackupViewCtrl.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIAlertController.h"
#include "store/backup/EmailBackup.h"
#include "store/screens/BackupScreenNibs.h"
#include "store/screens/BackupScreenStyle.h"

void EmailBackupViewCtrl::loadView() {
    registerBackupScreenNibs();
    setView(NibRegistry::loadNibNamed("EmailBackupViewCtrl", this).front());
}

void EmailBackupViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The outlets are weak, since the view hierarchy owns the panels, so each is locked before
    // use.
    if (auto panel = backupContainerView_.lock()) BackupScreenStyle::stylePanel(*panel);
    if (auto panel = restoreContainerView_.lock()) BackupScreenStyle::stylePanel(*panel);
    BackupScreenStyle::addBackButton(*this);
}

void EmailBackupViewCtrl::backupBtnTapped(const std::shared_ptr<UIControl>&) {
    auto backup = std::make_shared<EmailBackup>();
    // Only a device that cannot send mail needs the alert below; every other result, success or
    // failure, ends here.
    if (backup->sendBackupToEmail() != EmailBackupResult::CannotSendMail) return;
    auto alert = UIAlertController::alertControllerWithTitle("", "Please configure your mail account",
                                                             UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    presentViewController(alert, true, nullptr);
}
