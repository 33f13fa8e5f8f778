/*
 * Gives an alert a window of its own to be presented from, so the calling code needs no
 * controller. The order matters: the window gets its root controller, level and visibility first,
 * because the last step presents from that root.
 */
#include "shell/popups/UIAlertControllerPrivate.h"

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

void UIAlertControllerPrivate::show(const std::shared_ptr<UIAlertController>& alert) { show(alert, true); }

void UIAlertControllerPrivate::show(const std::shared_ptr<UIAlertController>& alert, bool animated) {
    if (!alert) return;
    auto& application = UIApplication::sharedApplication();
    // The last window before this one: the new window itself is listed too.
    auto windows = application.windows();
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    // The local pointer ends with this call, so the alert's own reference is what keeps the
    // window.
    alert->setAlertWindow(window);
    window->setRootViewController(std::make_shared<UIViewController>());
    if (auto delegate = application.delegate()) {
        if (auto appWindow = delegate->window()) window->setTintColor(appWindow->tintColor());
    }
    // A last window at level 3 gives 4 here; with no windows listed, the level is one above
    // normal.
    window->setWindowLevel(windows.empty() ? UIWindowLevelNormal + 1 : windows.back()->windowLevel() + 1);
    window->makeKeyAndVisible();
    window->rootViewController()->presentViewController(alert, animated, nullptr);
}
