/*
 * Sets the level of the window held by the application's delegate, and does nothing while there is
 * no delegate or no window.
 */
#include "shell/loaders/ApplicationWindowLevel.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIWindow.h"

namespace {
std::shared_ptr<UIWindow> applicationWindow() {
    auto delegate = UIApplication::sharedApplication().delegate();
    return delegate ? delegate->window() : nullptr;
}
}  // namespace

void ApplicationWindowLevel::raiseAboveStatusBar() {
    // One more than the status bar's level puts the window in front of it.
    if (auto window = applicationWindow()) window->setWindowLevel(UIWindowLevelStatusBar + 1);
}

void ApplicationWindowLevel::setNormal() {
    if (auto window = applicationWindow()) window->setWindowLevel(UIWindowLevelNormal);
}
