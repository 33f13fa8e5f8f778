#include "platform/ui/KeyboardFocus.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<UIView> KeyboardFocus::frontmostScreen() {
    const CGRect screen = UIScreen::mainScreen().bounds();
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        if (!window || window->isHidden()) continue;
        // A window's frame is in screen coordinates.
        const CGPoint middle = CGPointMake(CGRectGetMidX(screen) - window->frame().origin.x,
                                           CGRectGetMidY(screen) - window->frame().origin.y);
        const auto subviews = window->subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            const auto& view = *it;
            if (!view->isHidden() && view->alpha() > 0 && view->isUserInteractionEnabled() &&
                CGRectContainsPoint(view->frame(), middle))
                return view;
        }
    }
    return nullptr;
}

std::shared_ptr<UIResponder> KeyboardFocus::keyReceiver() {
    auto responder = UIResponder::currentFirstResponder();
    auto input = std::dynamic_pointer_cast<UIView>(responder);
    if (!input) return nullptr;
    auto front = frontmostScreen();
    if (!front || !input->isDescendantOfView(front)) return nullptr;
    return responder;
}

void KeyboardFocus::showInputBarOnlyWithKeys() {
    auto responder = UIResponder::currentFirstResponder();
    std::shared_ptr<UIView> bar;
    if (auto field = std::dynamic_pointer_cast<UITextField>(responder)) bar = field->inputAccessoryView();
    else if (auto text = std::dynamic_pointer_cast<UITextView>(responder)) bar = text->inputAccessoryView();
    // The bar's window is its own (it lies over no screen's middle).
    auto window = bar ? bar->window() : nullptr;
    if (!window) return;
    const bool shown = keyReceiver() != nullptr;
    if (window->isHidden() == shown) window->setHidden(!shown);
}
