/*
 * Builds one spring animation and adds it to a control's or view's layer; both entry points share
 * the same settings.
 */
#include "shell/popups/UIButtonAnimate.h"

#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIButton.h"

namespace {

void pulse(CALayer& layer) {
    auto animation = CASpringAnimation::animationWithKeyPath("transform.scale");
    animation->setDuration(0.2);
    animation->setFromValue(0.95);
    animation->setToValue(1.0);
    // Reversing doubles each 0.2 s run and two repeats follow, 0.8 s in all.
    animation->setAutoreverses(true);
    animation->setRepeatCount(2);
    animation->setInitialVelocity(0.5);
    animation->setDamping(1.0);
    // Adding under a key replaces a pulse still running under it, so quick repeated calls do not
    // pile up.
    layer.addAnimation(animation, UIButtonAnimate::kPulseKey);
}

}  // namespace

void UIButtonAnimate::pulsate(UIButton& button) { pulse(*button.layer()); }

void UIButtonAnimate::pulsateView(const std::shared_ptr<UIView>& view) {
    if (view) pulse(*view->layer());
}
