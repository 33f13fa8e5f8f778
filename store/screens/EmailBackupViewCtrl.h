#pragma once
#include <memory>

#include "platform/ui/UIViewController.h"

class UIControl;

// The "Email Backup" screen: a panel with the backup button and one on how to restore.
class EmailBackupViewCtrl : public UIViewController {
public:
    void loadView() override;
    void viewDidLoad() override;

    // Mails a fresh backup. Without a mail account the user is asked to set one
    // up (the archive is made all the same); a backup that could not be made has
    // already been reported by the mailing.
    void backupBtnTapped(const std::shared_ptr<UIControl>& sender);

    // From the interface file.
    std::weak_ptr<UIView> backupContainerView_;
    std::weak_ptr<UIView> restoreContainerView_;
};
