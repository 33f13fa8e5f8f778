/*
 * Builds an alert with a single button and presents it from an empty controller in a new window,
 * ranked one level above the highest window the application lists.
 */
#include "store/backup/StandaloneAlert.h"

#include <algorithm>

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<UIAlertController> StandaloneAlert::show(const std::string& title, const std::string& message,
                                                         const std::string& buttonTitle) {
    auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle(buttonTitle, UIAlertActionStyleDefault, nullptr));

    UIWindowLevel top = UIWindowLevelNormal;
    for (const auto& window : UIApplication::sharedApplication().windows()) top = std::max(top, window->windowLevel());
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    window->setRootViewController(std::make_shared<UIViewController>());
    // With other windows at levels 0 and 2000, `top` ends at 2000 and this one gets 2001.
    window->setWindowLevel(top + 1);
    window->makeKeyAndVisible();
    // Handed over before presenting, because the local pointer ends with this function.
    alert->setAlertWindow(window);
    window->rootViewController()->presentViewController(alert, true, nullptr);
    return alert;
}
