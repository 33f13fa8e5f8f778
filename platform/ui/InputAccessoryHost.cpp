/*
 * Keeps at most one accessory on show: show begins with hide, so an earlier bar leaves its window
 * before a new one is made, and a null accessory just ends with nothing shown.
 */
#include "platform/ui/InputAccessoryHost.h"

#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

void InputAccessoryHost::show(const std::shared_ptr<UIView>& accessory) {
    hide();
    if (!accessory) return;
    const CGRect screen = UIScreen::mainScreen().bounds();
    const CGFloat height = accessory->frame().size.height;
    window_ = UIWindow::create(CGRectMake(0, screen.size.height - height, screen.size.width, height));
    // Under alerts, which the phone shows over its keyboard.
    window_->setWindowLevel(UIWindowLevelAlert - 1);
    accessory->removeFromSuperview();
    accessory->setFrame(CGRectMake(0, 0, screen.size.width, height));
    window_->addSubview(accessory);
    window_->setHidden(false);
}

void InputAccessoryHost::hide() {
    if (!window_) return;
    // Detached first, so the view does not stay in the discarded window.
    for (const auto& view : window_->subviews()) view->removeFromSuperview();
    window_->setHidden(true);
    window_.reset();
}
