#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <functional>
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
// Where `view` lies on the screen.
CGRect onScreen(const std::shared_ptr<UIView>& view) {
    CGRect frame = view->convertRect(view->bounds(), nullptr);
    if (auto window = view->window()) frame = CGRectOffset(frame, window->frame().origin.x, window->frame().origin.y);
    return frame;
}

// The views under `view` that `answers` picks, in drawing order (the last
// lies in front). Only what shows on the screen and takes touches answers.
void collectAnswers(const std::shared_ptr<UIView>& view, CGRect screen,
                    const std::function<bool(const std::shared_ptr<UIView>&)>& answers,
                    std::vector<std::shared_ptr<UIView>>& found) {
    if (!view || view->isHidden() || view->alpha() <= 0 || !view->isUserInteractionEnabled()) return;
    if (answers(view) && CGRectIntersectsRect(onScreen(view), screen)) found.push_back(view);
    for (const auto& sub : view->subviews()) collectAnswers(sub, screen, answers, found);
}

std::vector<std::shared_ptr<UIView>> answersInFront(const std::function<bool(const std::shared_ptr<UIView>&)>& answers) {
    std::vector<std::shared_ptr<UIView>> found;
    if (auto front = KeyboardFocus::frontmostScreen())
        collectAnswers(front, UIScreen::mainScreen().bounds(), answers, found);
    return found;
}

// An enabled control that `answers` the key.
bool enabledControl(const std::shared_ptr<UIView>& view, bool (UIControl::*answers)() const) {
    auto control = std::dynamic_pointer_cast<UIControl>(view);
    return control && (*control.*answers)() && control->isEnabled();
}
}  // namespace

bool KeyboardFocus::pressEscape() {
    const auto found = answersInFront([](const std::shared_ptr<UIView>& view) {
        return view->escapeAction() || enabledControl(view, &UIControl::answersEscape);
    });
    if (found.empty()) return false;
    auto answer = found.back();
    if (auto action = answer->escapeAction()) {
        action();  // a copy: the action may take the view away
    } else if (auto control = std::dynamic_pointer_cast<UIControl>(answer)) {
        control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    return true;
}

bool KeyboardFocus::pressReturn() {
    const auto found = answersInFront(
        [](const std::shared_ptr<UIView>& view) { return enabledControl(view, &UIControl::answersReturn); });
    if (found.empty()) return false;
    std::static_pointer_cast<UIControl>(found.back())->sendActionsForControlEvents(UIControlEventTouchUpInside);
    return true;
}

namespace {
// Whether `view` takes typed text now: an enabled text field or an editable
// text view (an address box of several lines is one).
bool takesText(const UIView& view) {
    if (auto* field = dynamic_cast<const UITextField*>(&view)) return field->isEnabled();
    if (auto* box = dynamic_cast<const UITextView*>(&view)) return box->isEditable();
    return false;
}
}  // namespace

bool KeyboardFocus::moveToNextField(bool backwards) {
    auto editing = std::dynamic_pointer_cast<UIView>(keyReceiver());
    if (!editing || !takesText(*editing)) return false;
    const CGRect screen = UIScreen::mainScreen().bounds();
    // A field of a page beside the one shown (a pager's) is no stop; one
    // scrolled above or below in a form is, as Return reaches it.
    auto fields = answersInFront([&](const std::shared_ptr<UIView>& view) {
        if (view != editing && !takesText(*view)) return false;
        const CGRect frame = onScreen(view);
        return CGRectGetMaxX(frame) > CGRectGetMinX(screen) && CGRectGetMinX(frame) < CGRectGetMaxX(screen);
    });
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        const CGRect first = onScreen(a);
        const CGRect second = onScreen(b);
        // On one line when their middles are within half a line of each other.
        if (std::abs(CGRectGetMidY(first) - CGRectGetMidY(second)) >= std::min(first.size.height, second.size.height) / 2)
            return CGRectGetMidY(first) < CGRectGetMidY(second);
        return first.origin.x < second.origin.x;
    });
    auto at = std::find(fields.begin(), fields.end(), editing);
    if (at == fields.end() || fields.size() < 2) return false;
    const std::size_t index = static_cast<std::size_t>(at - fields.begin());
    const std::size_t next = backwards ? (index + fields.size() - 1) % fields.size() : (index + 1) % fields.size();
    return fields[next]->becomeFirstResponder();
}
