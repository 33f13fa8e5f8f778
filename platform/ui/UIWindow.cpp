/*
 * Implements windows as root views whose outer coordinate space is the screen. A window is built
 * hidden, then registered with the application, whose window list the key handling walks. Key
 * status is a flag on each window, so passing it on means clearing it elsewhere.
 */
#include "platform/ui/UIWindow.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"

std::shared_ptr<UIWindow> UIWindow::create(CGRect frame) {
    UIApplication& app = UIApplication::sharedApplication();
    auto window = std::make_shared<UIWindow>(Token{}, frame, app.mainScene());
    app.registerWindow(window);
    return window;
}

UIWindow::UIWindow(Token, CGRect frame, std::shared_ptr<UIWindowScene> scene)
    : UIView(frame), scene_(std::move(scene)) {
    UIView::setHidden(true);
}

void UIWindow::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void UIWindow::makeKeyWindow() {
    for (const auto& window : UIApplication::sharedApplication().windows()) window->key_ = false;
    key_ = true;
}

// The hidden state changes first so that the search below skips this window. When no other window
// is visible, none is key.
void UIWindow::setHidden(bool hidden) {
    UIView::setHidden(hidden);
    if (!hidden || !key_) return;
    key_ = false;
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        if (!window->isHidden()) {
            window->key_ = true;
            break;
        }
    }
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    if (controller == rootViewController_) return;
    // The new root is stored before view(), which may run loadView and viewDidLoad, so code there
    // already sees it as the root.
    auto old = std::move(rootViewController_);
    rootViewController_ = controller;
    auto view = controller ? controller->view() : nullptr;
    // An old view that has since moved to another superview stays there.
    if (old && old->isViewLoaded() && old->viewIfLoaded()->superview().get() == this)
        old->viewIfLoaded()->removeFromSuperview();
    if (!view) return;
    view->setFrame(bounds());
    insertSubview(view, 0);
}

CGPoint UIWindow::convertPoint_toWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const {
    CGPoint screen = toSuperview(point);
    return window ? window->fromSuperview(screen) : screen;
}

CGPoint UIWindow::convertPoint_fromWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const {
    CGPoint screen = window ? window->toSuperview(point) : point;
    return fromSuperview(screen);
}
