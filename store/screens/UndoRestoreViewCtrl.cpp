/*
 * Asks for confirmation and then has the restore controller undo the last restore. Loading the
 * view sets the panel outlet, and viewDidLoad makes the restore controller and gives it a way to
 * refresh the application's root. A tap puts the question on the window, and its handler calls
 * undoRestore, which either leaves for the root of the stack or explains the failure.
 */
#include "store/screens/UndoRestoreViewCtrl.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "shell/popups/ZVAlertView.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "store/backup/AppErrorCode.h"
#include "store/backup/RestoreController.h"
#include "store/screens/BackupScreenNibs.h"
#include "store/screens/BackupScreenStyle.h"

namespace {
// Passes the refresh on to the root controller without owning it: the root
// holds this screen (through its stack), so a strong reference would be a cycle.
class WeakRootRefresher : public RootViewRefreshing {
public:
    explicit WeakRootRefresher(std::weak_ptr<RootViewRefreshing> root) : root_(std::move(root)) {}
    void forceRefresh(const std::string& refreshType) override {
        // Once the root is gone there is nothing to refresh, so the call is dropped.
        if (auto root = root_.lock()) root->forceRefresh(refreshType);
    }

private:
    std::weak_ptr<RootViewRefreshing> root_;
};

// The application's root controller. AppCentral knows it only by name, so it
// is taken from the application's window, where it is the root.
std::shared_ptr<RootViewRefreshing> applicationRoot() {
    auto delegate = UIApplication::sharedApplication().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    // The cast gives null when there is no window or when its root does not implement
    // RootViewRefreshing; the restore controller then gets no refresher.
    auto root = std::dynamic_pointer_cast<RootViewRefreshing>(window ? window->rootViewController() : nullptr);
    return root ? std::make_shared<WeakRootRefresher>(root) : nullptr;
}
}  // namespace

void UndoRestoreViewCtrl::loadView() {
    registerBackupScreenNibs();
    setView(NibRegistry::loadNibNamed("UndoRestoreViewCtrl", this).front());
}

void UndoRestoreViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (auto panel = undoRestoreContainerView_.lock()) BackupScreenStyle::stylePanel(*panel);
    appErrCode_ = std::make_shared<AppErrorCode>();
    restoreCtrl_ = std::make_shared<RestoreController>();
    // This must be set before undoRestore can run, so that the undo has a root to refresh.
    restoreCtrl_->rootViewCtrl_ = applicationRoot();
    BackupScreenStyle::addBackButton(*this);
}

void UndoRestoreViewCtrl::undoLastRestoreButtonTapped(const std::shared_ptr<UIControl>&) {
    // The alert is laid over the whole window, so a view that is not in one cannot ask, and
    // nothing is undone.
    auto window = view()->window();
    if (!window) return;
    auto alert = ZVCustomAlertView::create();
    alert->alertWithTitle("Warning !",
                          "Do you want to undo the previously restored trips? This will delete the currently restored "
                          "data in the App and replace it with the original data, that was present before the Restore "
                          "was done.",
                          "Yes", "No");
    alert->showTitleImage(true);
    // The alert stores its handler, so capturing the alert strongly would make it own itself. The
    // screen is held weakly too, as it may be gone by the time of the answer.
    std::weak_ptr<ZVCustomAlertView> weakAlert = alert;
    std::weak_ptr<UndoRestoreViewCtrl> weakSelf = std::static_pointer_cast<UndoRestoreViewCtrl>(shared_from_this());
    alert->setActionHandler([weakAlert, weakSelf](long button) {
        // The undo runs before the alert closes. The alert belongs to the window and not to this
        // screen, so it is still there to be closed after undoRestore has popped the screen.
        if (button == ZVCustomAlertView::kDefaultButton)
            if (auto self = weakSelf.lock()) self->undoRestore();
        if (auto shown = weakAlert.lock()) shown->closeAlertView();
    });
    window->addSubview(alert);
}

void UndoRestoreViewCtrl::undoRestore() {
    auto result = restoreCtrl_->undoRestore();
    if (result->code_ == RestoreErrorCode::AOk) {
        // Without a navigation controller the undo still counts as done; only the step back is
        // left out.
        if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
        return;
    }
    // A failure may come without texts of its own; the message for OrginalNotFound then stands in,
    // so the alert has something to say.
    auto texts = result->appErrMessage_ ? result->appErrMessage_
                                        : appErrCode_->getError(RestoreErrorCode::OrginalNotFound)->appErrMessage_;
    auto alert = ZVAlertView::create();
    alert->alertWithTitle("Undo Restore Fail", texts->userMessage_, "Ok", "", 0, [](bool) {});
    alert->show();
}
