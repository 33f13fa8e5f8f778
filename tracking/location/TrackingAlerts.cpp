/*
 * Builds a one-button alert and has the key window's root controller present it, so callers need
 * no controller of their own.
 */
#include "tracking/location/TrackingAlerts.h"

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"

void presentTrackingAlert(const std::string& title, const std::string& message) {
    auto window = UIApplication::sharedApplication().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    // A window without a root controller ends here too; the message is dropped, not queued.
    if (!root) return;
    auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    root->presentViewController(alert, true, nullptr);
}
