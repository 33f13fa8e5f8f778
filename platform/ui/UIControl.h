#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UIView.h"

class UITouch;

using UIControlEvents = unsigned long;
inline constexpr UIControlEvents UIControlEventTouchDown = 1UL << 0;
inline constexpr UIControlEvents UIControlEventTouchDownRepeat = 1UL << 1;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1UL << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1UL << 3;
inline constexpr UIControlEvents UIControlEventTouchDragEnter = 1UL << 4;
inline constexpr UIControlEvents UIControlEventTouchDragExit = 1UL << 5;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1UL << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1UL << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1UL << 8;
inline constexpr UIControlEvents UIControlEventValueChanged = 1UL << 12;
inline constexpr UIControlEvents UIControlEventPrimaryActionTriggered = 1UL << 13;
inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1UL << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1UL << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1UL << 18;
inline constexpr UIControlEvents UIControlEventEditingDidEndOnExit = 1UL << 19;
inline constexpr UIControlEvents UIControlEventAllTouchEvents = 0x00000FFFUL;
inline constexpr UIControlEvents UIControlEventAllEditingEvents = 0x000F0000UL;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFFUL;

using UIControlState = unsigned long;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1UL << 0;
inline constexpr UIControlState UIControlStateDisabled = 1UL << 1;
inline constexpr UIControlState UIControlStateSelected = 1UL << 2;

// A view that turns touches into actions: each action is registered for a set
// of events and runs, in the order added, when one of them is sent.
// Where a control places its content across its width.
enum UIControlContentHorizontalAlignment {
    UIControlContentHorizontalAlignmentCenter = 0,
    UIControlContentHorizontalAlignmentLeft = 1,
    UIControlContentHorizontalAlignmentRight = 2,
};

class UIControl : public UIView {
public:
    using Action = std::function<void(const std::shared_ptr<UIControl>& sender)>;
    using UIView::UIView;

    // A null action is ignored.
    void addTarget(UIControlEvents events, Action action);
    // Drops every action registered for any of `events`.
    void removeTargetsForControlEvents(UIControlEvents events);
    // The events that have at least one action.
    UIControlEvents allControlEvents() const;
    // Runs the actions of `events` now, enabled or not (as the platform does).
    void sendActionsForControlEvents(UIControlEvents events);

    // Escape presses it, as a tap would, while it shows in the front-most
    // screen, takes touches and is enabled: a dialog's Cancel, a page's Back,
    // a popup's Close, or its Done where it has no other way out (see
    // KeyboardFocus::pressEscape).
    bool answersEscape() const { return answersEscape_; }
    void setAnswersEscape(bool answers = true) { answersEscape_ = answers; }
    // Return presses it in the same way where no text input takes the key:
    // an alert's preferred button (see KeyboardFocus::pressReturn).
    bool answersReturn() const { return answersReturn_; }
    void setAnswersReturn(bool answers = true) { answersReturn_ = answers; }

    // A disabled control takes no touches (taps go past it to its superviews'
    // recognisers).
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    UIControlState state() const;
    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return contentHorizontalAlignment_; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment) {
        contentHorizontalAlignment_ = alignment;
        setNeedsLayout();
    }

    // A finger that went down on the control and moves before it lifts: a
    // control that follows it (a date picker's wheels) answers true and then
    // hears each move, while it keeps answering true, and the end. Others
    // leave the drag to the views under them.
    virtual bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
        (void)touch;
        return false;
    }
    virtual bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
        (void)touch;
        return false;
    }
    // A tap that ended inside the control, before its touch-up-inside actions
    // run: controls with a value of their own (a switch) change it here. Also
    // the end of a drag that the control tracked.
    virtual void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) { (void)touch; }
    // The drag was lost (the pointer left the screen).
    virtual void cancelTrackingWithEvent() {}
    // A tap at `point` (in the bounds) that the control answers itself, before
    // its recognisers and actions (a text field's clear button): true when it
    // took the tap.
    virtual bool takeTapItself(CGPoint point) {
        (void)point;
        return false;
    }
    // The mouse wheel turned over `point` (in the bounds), `notches` up
    // positive: a control that follows the wheel itself (a date picker's
    // wheels) answers whether anything changed; others answer nothing and
    // leave it to the views under them.
    virtual std::optional<bool> wheelTurned(CGPoint point, CGFloat notches) {
        (void)point;
        (void)notches;
        return std::nullopt;
    }

private:
    struct Target {
        UIControlEvents events;
        Action action;
    };
    std::vector<Target> targets_;
    bool enabled_ = true;
    bool answersEscape_ = false;
    bool answersReturn_ = false;
    bool selected_ = false;
    bool highlighted_ = false;
    UIControlContentHorizontalAlignment contentHorizontalAlignment_ = UIControlContentHorizontalAlignmentCenter;
};
