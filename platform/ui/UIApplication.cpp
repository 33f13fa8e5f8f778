/*
 * Keeps the state of the one running application and answers which windows exist, which lies in
 * front and which view a touch lands on. Windows are held weakly in the order they register and
 * locked on each query, so a destroyed one drops out without having to unregister. The
 * front-to-back order is worked out afresh from that list and decides hit testing.
 */
#include "platform/ui/UIApplication.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ApplicationDriver.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewAnimation.h"

UIApplication& UIApplication::sharedApplication() {
    static UIApplication application;
    return application;
}

void UIApplication::resetSharedApplication() {
    // Reset in place: callers may still hold the reference.
    UIApplication& app = sharedApplication();
    // An alert left on screen keeps its own window, which keeps the alert:
    // let go of both, so nothing of the old application outlives the reset.
    for (const auto& held : app.windows_)
        if (auto window = held.lock())
            for (auto c = window->rootViewController(); c; c = c->presentedViewController())
                if (auto alert = std::dynamic_pointer_cast<UIAlertController>(c)) alert->setAlertWindow(nullptr);
    // Cleared only after the walk above, which reaches the alerts through these entries.
    app.windows_.clear();
    app.mainScene_ = std::make_shared<UIWindowScene>();
    app.delegate_.reset();
    app.state_ = UIApplicationStateActive;
    app.backgroundRefreshStatus_ = UIBackgroundRefreshStatusAvailable;
    app.badgeNumber_ = 0;
    app.networkActivityIndicatorVisible_ = false;
    app.openedURLs_.clear();
    app.desktopURLOpener_ = nullptr;
    UIScreen::mainScreen().reset();
    UIResponder::resetFirstResponder();
    UIViewAnimation::clearRecorded();
}

void UIApplication::openURL(const std::string& url, const UserInfo& options, std::function<void(bool)> completion) {
    (void)options;
    openedURLs_.push_back(url);
    if (desktopURLOpener_) {
        // The wrapper gives the opener a completion it can call even when the caller passed none.
        desktopURLOpener_(url, [completion = std::move(completion)](bool opened) {
            if (completion) completion(opened);
        });
        return;
    }
    // Posted rather than called, so the completion runs after openURL has returned, as it would
    // with a real answer.
    if (completion) RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

void UIApplication::registerWindow(const std::shared_ptr<UIWindow>& window) {
    // Expired entries are dropped here, so the list does not grow with each window ever made.
    std::erase_if(windows_, [](const std::weak_ptr<UIWindow>& w) { return w.expired(); });
    windows_.push_back(window);
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    std::vector<std::shared_ptr<UIWindow>> live;
    for (const auto& weak : windows_)
        if (auto window = weak.lock()) live.push_back(std::move(window));
    return live;
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windowsFrontToBack() const {
    auto list = windows();
    // Reversing puts later windows first, and the stable sort keeps that order within a level.
    // Made as A at level 0, B at 1 and C at 0, they become C, B, A and then B, C, A.
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() > b->windowLevel(); });
    return list;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
    for (const auto& weak : windows_)
        if (auto window = weak.lock(); window && window->isKeyWindow()) return window;
    return nullptr;
}

std::shared_ptr<UIView> UIApplication::hitTest(CGPoint point) const {
    for (const auto& window : windowsFrontToBack()) {
        if (window->isHidden()) continue;
        // Each window is asked in its own coordinates, since its origin need not be the screen's.
        CGPoint local = window->convertPoint_fromWindow(point, nullptr);
        // A window that finds no view lets the touch fall through to the next one behind it.
        if (auto hit = window->hitTest(local)) return hit;
    }
    return nullptr;
}

int UIApplicationMain(std::shared_ptr<UIApplicationDelegate> delegate) {
    // The delegate goes in before the launch, so that it can hear of it; the run loop then blocks
    // until it is stopped.
    UIApplication::sharedApplication().setDelegate(std::move(delegate));
    ApplicationDriver::launch();
    RunLoop::main().run();
    return 0;
}
