#pragma once
#include "platform/ui/UIGestureRecognizer.h"

// Recognises a drag; the translation is how far the finger moved since the
// gesture began (or since it was last set).
class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    // In the attached view's coordinate scale (`view` is accepted for the
    // platform's signature; the headless drag is not transformed).
    CGPoint translationInView(const std::shared_ptr<UIView>& view) const {
        (void)view;
        return translation_;
    }
    void setTranslation(CGPoint translation, const std::shared_ptr<UIView>& view) {
        (void)view;
        translation_ = translation;
    }
    CGPoint velocityInView(const std::shared_ptr<UIView>& view) const {
        (void)view;
        return velocity_;
    }
    void setVelocity(CGPoint velocity) { velocity_ = velocity; }

private:
    CGPoint translation_;
    CGPoint velocity_;
};
