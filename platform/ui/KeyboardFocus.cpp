#include "platform/ui/KeyboardFocus.h"

#include <vector>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControl.h"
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

namespace {
// The views answering Escape under `view`, in drawing order (the last lies in
// front). Only what shows on the screen and takes touches answers.
void collectEscapeAnswers(const std::shared_ptr<UIView>& view, CGRect screen,
                          std::vector<std::shared_ptr<UIView>>& found) {
    if (!view || view->isHidden() || view->alpha() <= 0 || !view->isUserInteractionEnabled()) return;
    auto control = std::dynamic_pointer_cast<UIControl>(view);
    const bool answers = view->escapeAction() || (control && control->answersEscape() && control->isEnabled());
    if (answers) {
        auto window = view->window();
        CGRect frame = view->convertRect(view->bounds(), nullptr);
        if (window) frame = CGRectOffset(frame, window->frame().origin.x, window->frame().origin.y);
        if (CGRectIntersectsRect(frame, screen)) found.push_back(view);
    }
    for (const auto& sub : view->subviews()) collectEscapeAnswers(sub, screen, found);
}
}  // namespace

bool KeyboardFocus::pressEscape() {
    auto front = frontmostScreen();
    if (!front) return false;
    std::vector<std::shared_ptr<UIView>> found;
    collectEscapeAnswers(front, UIScreen::mainScreen().bounds(), found);
    if (found.empty()) return false;
    auto answer = found.back();
    if (auto action = answer->escapeAction()) {
        action();  // a copy: the action may take the view away
    } else if (auto control = std::dynamic_pointer_cast<UIControl>(answer)) {
        control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    return true;
}
