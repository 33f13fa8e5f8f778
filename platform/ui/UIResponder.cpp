/*
 * Tracks the first responder in one slot shared by all responders, which becoming, resigning and
 * resetting rewrite.
 */
#include "platform/ui/UIResponder.h"

namespace {
// The reference is weak, so the slot keeps no responder alive, and a destroyed one reads as none.
std::weak_ptr<UIResponder>& firstResponder() {
    static std::weak_ptr<UIResponder> responder;
    return responder;
}
}  // namespace

bool UIResponder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // A refusal returns before the slot is touched, so the current responder stays first.
    if (auto current = firstResponder().lock()) {
        if (!current->canResignFirstResponder() || !current->resignFirstResponder()) return false;
    }
    firstResponder() = weak_from_this();
    return true;
}

bool UIResponder::resignFirstResponder() {
    if (isFirstResponder()) firstResponder().reset();
    return true;
}

bool UIResponder::isFirstResponder() const {
    auto current = firstResponder().lock();
    return current && current.get() == this;
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() { return firstResponder().lock(); }

void UIResponder::resetFirstResponder() { firstResponder().reset(); }
