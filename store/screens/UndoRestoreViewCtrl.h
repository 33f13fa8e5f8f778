#pragma once
#include <memory>

#include "platform/ui/UIViewController.h"

class AppErrorCode;
class RestoreController;
class UIControl;

// The "Undo Last Restore" screen: its button asks for confirmation, then puts
// back the trips from before the last restore.
class UndoRestoreViewCtrl : public UIViewController {
public:
    void loadView() override;
    // Makes restoreCtrl_ for the application's root controller, which refreshes
    // every screen after an undo.
    void viewDidLoad() override;

    // Asks "Warning !" with "Yes" and "No"; "Yes" runs undoRestore.
    void undoLastRestoreButtonTapped(const std::shared_ptr<UIControl>& sender);
    // Undoes the restore and goes back to the settings list; when it fails, the
    // user sees "Undo Restore Fail" with the reason and stays here.
    void undoRestore();

    // From the interface file.
    std::weak_ptr<UIView> undoRestoreContainerView_;
    std::shared_ptr<RestoreController> restoreCtrl_;
    std::shared_ptr<AppErrorCode> appErrCode_;
};
