/*
 * Stands in for the user at the mail screen. It searches the windows front to back, following each
 * root's chain of presented controllers to the first composer, then passes a result to
 * finishWithResult; a null composer is ignored.
 */
#include "platform/mail/MailComposeDriver.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<MFMailComposeViewController> MailComposeDriver::presentedComposer() {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        for (auto controller = window->rootViewController(); controller;
             controller = controller->presentedViewController()) {
            if (auto composer = std::dynamic_pointer_cast<MFMailComposeViewController>(controller)) return composer;
        }
    }
    return nullptr;
}

void MailComposeDriver::finish(const std::shared_ptr<MFMailComposeViewController>& composer,
                               MFMailComposeResult result) {
    if (composer) composer->finishWithResult(result);
}
