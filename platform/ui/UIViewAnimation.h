#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIViewAnimationOptions.h"

class UIView;

// One call of the view animations (UIView::animateWithDuration and
// transitionWithView): its parameters, the property changes its block made and
// what became of it. The model values are set when the block runs; the record
// only says how they were animated, for tests and for a renderer.
class UIViewAnimation : public std::enable_shared_from_this<UIViewAnimation> {
public:
    enum class Kind { Plain, Spring, Transition };
    enum class State { Running, Finished, Cancelled };

    // One property of one view, changed by the block. Key paths: "position"
    // (the centre), "bounds", "transform", "opacity" (alpha), "backgroundColor".
    struct Change {
        std::weak_ptr<UIView> view;
        std::string keyPath;
        CAValue from;
        CAValue to;
    };

    Kind kind() const { return kind_; }
    double duration() const { return duration_; }
    double delay() const { return delay_; }
    // Spring parameters; empty for the other kinds.
    std::optional<double> damping() const { return damping_; }
    std::optional<double> initialVelocity() const { return velocity_; }
    UIViewAnimationOptions options() const { return options_; }
    // Clock time at which the block ran (the animation itself starts `delay` later).
    double startTime() const { return startTime_; }
    State state() const { return state_; }
    // The views whose properties the block changed (and the view of a
    // transition), while they live.
    std::vector<std::shared_ptr<UIView>> views() const;
    bool touches(const UIView& view) const;
    const std::vector<Change>& changes() const { return changes_; }
    // The last change of `keyPath` on `view`, if the block made one.
    const Change* changeOf(const UIView& view, const std::string& keyPath) const;

    // The most recent animations, oldest first (up to 256 are kept).
    static std::vector<std::shared_ptr<UIViewAnimation>> recorded();
    static void clearRecorded();
    // The animations not yet finished or cancelled, oldest first.
    static std::vector<std::shared_ptr<UIViewAnimation>> running();

    // Internal: used by UIView.
    struct Parameters {
        Kind kind = Kind::Plain;
        double duration = 0;
        double delay = 0;
        std::optional<double> damping;
        std::optional<double> velocity;
        UIViewAnimationOptions options = 0;
    };
    static void run(const Parameters& parameters, const std::shared_ptr<UIView>& transitionView,
                    const std::function<void()>& animations, std::function<void(bool)> completion);
    static void noteChange(UIView& view, const std::string& keyPath, CAValue from, CAValue to);
    // Ends the animation now: the completion runs on the next turn with finished = false.
    void cancel();

    explicit UIViewAnimation(const Parameters& parameters);

private:
    void touch(UIView& view);
    void end(bool finished);

    Kind kind_;
    double duration_;
    double delay_;
    std::optional<double> damping_;
    std::optional<double> velocity_;
    UIViewAnimationOptions options_;
    double startTime_ = 0;
    State state_ = State::Running;
    std::vector<std::weak_ptr<UIView>> views_;
    std::vector<Change> changes_;
    std::function<void(bool)> completion_;
};
