#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"

// The user reads what an alert reports and taps its button, which closes it
// (an alert left open keeps its window, and the window the alert).
void acknowledgeAlerts() {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        auto root = window->rootViewController();
        auto alert = root ? std::dynamic_pointer_cast<UIAlertController>(root->presentedViewController()) : nullptr;
        if (!alert || alert->actions().empty()) continue;
        const auto title = alert->actions().front()->title();
        std::printf("Answer: %s\n", title.c_str());
        UITouchDriver::tapAlertAction(alert, title);
        settle(1);
    }
}
