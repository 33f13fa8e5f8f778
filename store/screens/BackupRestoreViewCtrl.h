#pragma once
#include <memory>

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class RestoreController;

// The "Backup / Restore" list of the settings: "Email Backup", and "Undo Last
// Restore" under "UNDO RESTORE" while a restore can be undone.
class BackupRestoreViewCtrl : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    // Reads again whether a restore can be undone and reloads the list.
    void viewWillAppear(bool animated) override;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::string titleForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    // Pushes the "Email Backup" or the "Undo Last Restore" screen.
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<RestoreController> restoreCtrl_;
    bool isOrginalDataExists_ = false;
    // From the interface file.
    std::shared_ptr<UITableView> tableView;
};
