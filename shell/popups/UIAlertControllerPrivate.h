#pragma once
#include <memory>

class UIAlertController;

// Shows a system alert or action sheet in a window of its own above the
// application's windows, for code without a presenting screen. The window
// lives with the alert (UIAlertController::alertWindow) and goes once the
// alert has disappeared.
struct UIAlertControllerPrivate {
    static void show(const std::shared_ptr<UIAlertController>& alert);
    // A window over the main screen, its level one above the application's
    // last window, made key and visible; an empty controller as root presents
    // the alert. Nothing happens for a null alert.
    static void show(const std::shared_ptr<UIAlertController>& alert, bool animated);
};
