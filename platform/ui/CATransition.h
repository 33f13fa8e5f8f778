#pragma once
#include <memory>
#include <string>

#include "platform/ui/CAAnimation.h"

// The key a layer keeps its content transition under.
inline const std::string kCATransition = "transition";
// Kinds of content transition.
inline const std::string kCATransitionFade = "fade";

// A transition of a layer's content: the old content gives way to the new
// over the duration, in the given kind. Presentation only, like every
// layer animation.
class CATransition : public CAAnimation {
public:
    static std::shared_ptr<CATransition> animation() { return std::make_shared<CATransition>(); }
    // A fade of the given length and timing curve.
    static std::shared_ptr<CATransition> fade(double duration, std::string timingFunction) {
        auto transition = animation();
        transition->setDuration(duration);
        transition->setType(kCATransitionFade);
        transition->setTimingFunction(std::move(timingFunction));
        return transition;
    }
    std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CATransition>(*this); }

    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }

private:
    std::string type_ = kCATransitionFade;
};
