/*
 * Gathers alert texts window by window along two routes: the chain of presented controllers for
 * system alerts, then the view tree for the application's popups. A hidden window is left out on
 * both routes, and a hidden view is left out with everything inside it.
 */
#include "app/ScreenText.h"

#include <memory>

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"
#include "shell/popups/ZVAlertView.h"
#include "shell/popups/ZVCustomAlertView.h"

namespace {
// "Warning" and "No network" give "Warning: No network"; when one part is empty the other stands
// alone, without the colon.
std::string line(const std::string& title, const std::string& message) {
    if (title.empty()) return message;
    return message.empty() ? title : title + ": " + message;
}

void collectPopups(const std::shared_ptr<UIView>& view, std::vector<std::string>& out) {
    if (!view || view->isHidden()) return;
    // A matched popup ends the descent, so nothing nested in it is listed separately. A missing
    // label counts as empty text.
    if (auto alert = std::dynamic_pointer_cast<ZVAlertView>(view)) {
        out.push_back(line(alert->alertLabel() ? alert->alertLabel()->text() : "",
                           alert->messageLabel() ? alert->messageLabel()->text() : ""));
        return;
    }
    if (auto alert = std::dynamic_pointer_cast<ZVCustomAlertView>(view)) {
        out.push_back(line(alert->titleLabel() ? alert->titleLabel()->text() : "",
                           alert->messageLabel() ? alert->messageLabel()->text() : ""));
        return;
    }
    for (const auto& subview : view->subviews()) collectPopups(subview, out);
}
}  // namespace

namespace ScreenText {
std::vector<std::string> visibleMessages() {
    std::vector<std::string> out;
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        if (window->isHidden()) continue;
        // Following the chain to its end also finds an alert presented over another controller,
        // listed after those beneath it.
        for (auto controller = window->rootViewController(); controller;
             controller = controller->presentedViewController()) {
            if (auto alert = std::dynamic_pointer_cast<UIAlertController>(controller))
                out.push_back(line(alert->title(), alert->message()));
        }
        collectPopups(window, out);
    }
    return out;
}
}  // namespace ScreenText
