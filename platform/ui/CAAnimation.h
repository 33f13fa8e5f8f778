#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <variant>

#include "platform/ui/CGAffineTransform.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"

// A value an animation runs from or to: a number ("opacity", "transform.scale",
// "transform.rotation.z"), a point, size, rectangle, transform or colour.
using CAValue =
    std::variant<std::monostate, double, CGPoint, CGSize, CGRect, CGAffineTransform, std::shared_ptr<UIColor>>;

// Timing curves by name.
inline const std::string kCAMediaTimingFunctionLinear = "linear";
inline const std::string kCAMediaTimingFunctionEaseIn = "easeIn";
inline const std::string kCAMediaTimingFunctionEaseOut = "easeOut";
inline const std::string kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline const std::string kCAMediaTimingFunctionDefault = "default";

class CAAnimation;

// Told when a layer animation starts and stops; the animation keeps its
// delegate alive, as the platform does.
class CAAnimationDelegate {
public:
    virtual ~CAAnimationDelegate() = default;
    virtual void animationDidStart(const std::shared_ptr<CAAnimation>& animation) { (void)animation; }
    // `finished` is false when the animation was removed before its end.
    virtual void animationDidStop(const std::shared_ptr<CAAnimation>& animation, bool finished) {
        (void)animation;
        (void)finished;
    }
};

// A layer animation. Presentation only: it never changes the layer's model
// values. A layer keeps a copy of what is added, so changing an animation
// after adding it changes nothing on the layer.
class CAAnimation {
public:
    virtual ~CAAnimation() = default;
    virtual std::shared_ptr<CAAnimation> copy() const { return std::make_shared<CAAnimation>(*this); }

    // 0 means the platform's default of 0.25 s.
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    // Number of cycles; 0 plays once; HUGE_VALF repeats for ever.
    float repeatCount() const { return repeatCount_; }
    void setRepeatCount(float count) { repeatCount_ = count; }
    // Each cycle plays forwards then backwards.
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool autoreverses) { autoreverses_ = autoreverses; }
    // Seconds after being added that the animation starts.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double seconds) { beginTime_ = seconds; }
    const std::string& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::string name) { timingFunction_ = std::move(name); }
    // Whether the layer drops the animation when it ends (the default).
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }

    const std::shared_ptr<CAAnimationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<CAAnimationDelegate> delegate) { delegate_ = std::move(delegate); }

    // The duration actually used for one pass (the default for 0 or less).
    double effectiveDuration() const;
    // Start to end, over every repeat and reversal; infinity when it repeats for ever.
    double activeDuration() const;

private:
    double duration_ = 0;
    float repeatCount_ = 0;
    bool autoreverses_ = false;
    double beginTime_ = 0;
    std::string timingFunction_ = kCAMediaTimingFunctionDefault;
    bool removedOnCompletion_ = true;
    std::shared_ptr<CAAnimationDelegate> delegate_;
};

// Runs one property (named by its key path) from a value to a value.
class CABasicAnimation : public CAAnimation {
public:
    CABasicAnimation() = default;
    explicit CABasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(const std::string& keyPath) {
        return std::make_shared<CABasicAnimation>(keyPath);
    }
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CABasicAnimation>(*this); }

    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string keyPath) { keyPath_ = std::move(keyPath); }
    const CAValue& fromValue() const { return fromValue_; }
    void setFromValue(CAValue value) { fromValue_ = std::move(value); }
    const CAValue& toValue() const { return toValue_; }
    void setToValue(CAValue value) { toValue_ = std::move(value); }
    // Each repeat starts where the previous one ended (a spinner's turns add up).
    bool isCumulative() const { return cumulative_; }
    void setCumulative(bool cumulative) { cumulative_ = cumulative; }

private:
    std::string keyPath_;
    CAValue fromValue_;
    CAValue toValue_;
    bool cumulative_ = false;
};

// A basic animation that moves like a damped spring.
class CASpringAnimation : public CABasicAnimation {
public:
    using CABasicAnimation::CABasicAnimation;
    static std::shared_ptr<CASpringAnimation> animationWithKeyPath(const std::string& keyPath) {
        return std::make_shared<CASpringAnimation>(keyPath);
    }
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CASpringAnimation>(*this); }

    double damping() const { return damping_; }
    void setDamping(double damping) { damping_ = damping; }
    double initialVelocity() const { return initialVelocity_; }
    void setInitialVelocity(double velocity) { initialVelocity_ = velocity; }
    double mass() const { return mass_; }
    void setMass(double mass) { mass_ = mass; }
    double stiffness() const { return stiffness_; }
    void setStiffness(double stiffness) { stiffness_ = stiffness; }

private:
    double damping_ = 10;
    double initialVelocity_ = 0;
    double mass_ = 1;
    double stiffness_ = 100;
};
