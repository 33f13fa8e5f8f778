/*
 * Holds the main interface and puts it on the screen once startApp is called. startApp picks the
 * tab bar or the split view, lays its view into this one and then runs the actions that
 * whenStarted has queued; later actions run at once. forceRefresh works on the interface built
 * there: it posts the refresh notification and, for the two restore types, schedules an alert on
 * the window.
 */
#include "app/launch/RootViewCtrl.h"

#include "app/launch/ZVTabBarCtrl.h"
#include "app/launch/ZovSplitViewCtrl.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include "shell/popups/ZVCustomAlertView.h"
#include "store/AppConstants.h"

namespace {
// Position of "All Trips" in the table of tabs in ZVTabBarCtrl.cpp, counted from 0; reordering the
// tabs there means changing this too.
constexpr std::size_t kAllTripsTab = 1;
constexpr double kConfirmationDelay = 1.0;
}  // namespace

RootViewCtrl::RootViewCtrl() { setEdgesForExtendedLayout(UIRectEdgeNone); }

void RootViewCtrl::startApp() {
    if (AppConstants::isSplitView())
        splitViewCreation();
    else
        tabBarCreation();
    // The queue is emptied into a local before anything runs. By now started() is true, so an
    // action that itself calls whenStarted runs its own at once and leaves the list being walked
    // alone.
    auto waiting = std::move(whenStarted_);
    whenStarted_.clear();
    for (const auto& action : waiting) action();
}

void RootViewCtrl::whenStarted(std::function<void()> action) {
    if (started())
        action();
    else
        whenStarted_.push_back(std::move(action));
}

void RootViewCtrl::tabBarCreation() {
    tabBarController_ = ZVTabBarCtrl::setTabBarCreation();
    const CGRect bar = tabBarController_->tabBar()->frame();
    SystemLog::write(stringWithFormat("Tabbar frame {{%g, %g}, {%g, %g}}", bar.origin.x, bar.origin.y,
                                      bar.size.width, bar.size.height));
    // A plain subview, not a child controller, as the application has always
    // done; the tabs still get their appearance calls from their views.
    tabBarController_->view()->setFrame(view()->bounds());
    view()->addSubview(tabBarController_->view());
    // Without a window the tabs are still laid in, but nothing is made key or visible here.
    if (auto window = view()->window()) window->makeKeyAndVisible();
}

void RootViewCtrl::splitViewCreation() {
    splitViewCtrl_ = std::make_shared<ZovSplitViewCtrl>();
    // Must come before the first view() call: that loads the split view, whose viewDidLoad hands
    // this pointer on to the side menu.
    splitViewCtrl_->setRootViewCtrl_(std::static_pointer_cast<RootViewCtrl>(shared_from_this()));
    splitViewCtrl_->view()->setFrame(view()->bounds());
    view()->addSubview(splitViewCtrl_->view());
}

void RootViewCtrl::forceRefresh(const std::string& refreshType) {
    // With the split view there is no tab bar, so the page on show stays and the notification
    // alone does the work.
    if (tabBarController_) tabBarController_->setSelectedIndex(kAllTripsTab);
    NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
    std::string title;
    std::string message;
    if (refreshType == "kRestoreType") {
        title = "Restore Successful";
        message = "All of your trips from the backup are successfully restored.";
    } else if (refreshType == "kUndoRestoreType") {
        title = "Undo Restore Successful";
        message = "The restored data was removed and reverted back to the original trip data.";
    } else {
        // The notification has gone out by this point, so any other type refreshes the screens
        // without an alert.
        return;
    }
    // Held weakly over the one-second wait; if the controller is gone by then, no alert is shown.
    std::weak_ptr<UIViewController> weakSelf = shared_from_this();
    dispatch_after_main(kConfirmationDelay, [weakSelf, title, message] {
        if (auto self = std::static_pointer_cast<RootViewCtrl>(weakSelf.lock())) self->showRestoreAlert(title, message);
    });
}

void RootViewCtrl::showRestoreAlert(const std::string& title, const std::string& message) {
    auto window = view()->window();
    if (!window) return;
    auto alert = ZVCustomAlertView::create();
    alert->alertWithTitle(title, message, "Ok", "");
    // News that the restore worked: a check mark, not the warning over its questions.
    if (auto image = alert->titleImageView()) image->setImage(UIImage::imageNamed("ZVCustomAlertSuccess"));
    // The alert stores this handler, so a strong pointer inside it would make the alert keep
    // itself alive.
    std::weak_ptr<ZVCustomAlertView> weakAlert = alert;
    alert->setActionHandler([weakAlert](long) {
        if (auto shown = weakAlert.lock()) shown->closeAlertView();
    });
    // Added to the window and not to this view, so it covers the whole interface.
    window->addSubview(alert);
}
