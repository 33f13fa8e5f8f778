/*
 * Announces a restore or its undo to the screens at once and, a second later, confirms it with an
 * alert worded for the refresh type.
 */
#include "app/AppRootController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIAlertController.h"

void AppRootController::forceRefresh(const std::string& refreshType) {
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
        // The notification has already gone out by now, so any other type still asks the screens
        // to reload but shows no alert.
        return;
    }
    // Held weakly so that the delayed block doesn't keep the controller alive; if it is gone after
    // the second, no alert appears.
    std::weak_ptr<UIViewController> weakSelf = shared_from_this();
    dispatch_after_main(1.0, [weakSelf, title, message] {
        auto self = weakSelf.lock();
        if (!self) return;
        auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
        alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleDefault, nullptr));
        self->presentViewController(alert, true, nullptr);
    });
}
