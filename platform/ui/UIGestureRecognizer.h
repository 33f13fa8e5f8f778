#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UIGeometry.h"
#include "platform/ui/UITouch.h"

class UIGestureRecognizer;
class UIView;

enum UIGestureRecognizerState {
    UIGestureRecognizerStatePossible,
    UIGestureRecognizerStateBegan,
    UIGestureRecognizerStateChanged,
    UIGestureRecognizerStateEnded,
    UIGestureRecognizerStateCancelled,
    UIGestureRecognizerStateFailed,
    UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded,
};

// Decides whether a recogniser takes a touch or starts at all.
class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
                                    const std::shared_ptr<UITouch>& touch) {
        (void)gestureRecognizer;
        (void)touch;
        return true;
    }
    virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) {
        (void)gestureRecognizer;
        return true;
    }
};

// Recognises a gesture on the view it is attached to (and that view's
// subviews) and runs its actions, in the order added, at each state change.
// Made with std::make_shared. Touches come from UITouchDriver.
class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
    using Action = std::function<void(const std::shared_ptr<UIGestureRecognizer>& recognizer)>;

    explicit UIGestureRecognizer(Action action = nullptr);
    virtual ~UIGestureRecognizer() = default;

    void addTarget(Action action);
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    UIGestureRecognizerState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIGestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // This recogniser waits for `other` to fail: it does not fire for a touch
    // sequence that `other` recognises.
    void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);
    // Where the gesture is (the last touch), in `view`'s coordinates; a null view
    // means the window's.
    CGPoint locationInView(const std::shared_ptr<UIView>& view) const;
    std::size_t numberOfTouches() const { return touch_ ? 1 : 0; }

    // Whether the delegate lets this recogniser take `touch` and begin.
    bool accepts(const std::shared_ptr<UITouch>& touch);
    // Moves to `state` with `touch` as the current touch and runs the actions.
    void fire(UIGestureRecognizerState state, const std::shared_ptr<UITouch>& touch);
    // Back to possible, without a touch (after a gesture ends).
    void reset();

protected:
    const std::vector<std::weak_ptr<UIGestureRecognizer>>& failureRequirements() const { return mustFail_; }

private:
    friend class UIView;
    std::weak_ptr<UIView> view_;
    std::vector<Action> actions_;
    UIGestureRecognizerState state_ = UIGestureRecognizerStatePossible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> mustFail_;
    std::shared_ptr<UITouch> touch_;
};
