/*
 * Keeps a list of actions, each with a mask of events, and runs those whose mask shares a bit with
 * the events sent.
 */
#include "platform/ui/UIControl.h"

void UIControl::addTarget(UIControlEvents events, Action action) {
    if (!action || events == 0) return;
    targets_.push_back(Target{events, std::move(action)});
}

void UIControl::removeTargetsForControlEvents(UIControlEvents events) {
    // An action registered for touch-down and value-changed goes entirely when either is removed.
    std::erase_if(targets_, [&](const Target& t) { return (t.events & events) != 0; });
}

UIControlEvents UIControl::allControlEvents() const {
    UIControlEvents all = 0;
    for (const auto& t : targets_) all |= t.events;
    return all;
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
    auto self = std::static_pointer_cast<UIControl>(shared_from_this());
    auto targets = targets_;  // an action may add or remove targets
    // Runs an action once even if several of its events are sent together.
    for (const auto& t : targets)
        if (t.events & events) t.action(self);
}

UIControlState UIControl::state() const {
    UIControlState s = UIControlStateNormal;
    if (highlighted_) s |= UIControlStateHighlighted;
    if (!enabled_) s |= UIControlStateDisabled;
    if (selected_) s |= UIControlStateSelected;
    return s;
}
