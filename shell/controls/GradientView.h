#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class CAGradientLayer;

// A view whose lowest layer is a two-colour gradient, made once at creation
// from the colours and direction of that moment (later changes do not redraw).
class GradientView : public UIView {
public:
    // White to grey, horizontal bands (top to bottom).
    explicit GradientView(CGRect frame = CGRectZero);

    // Makes the gradient layer over the bounds and puts it below every other layer.
    void customInit();

    bool isHorizontal() const { return isHorizontal_; }
    void setIsHorizontal(bool horizontal) { isHorizontal_ = horizontal; }
    const std::shared_ptr<UIColor>& startColor() const { return startColor_; }
    void setStartColor(std::shared_ptr<UIColor> color) { startColor_ = std::move(color); }
    const std::shared_ptr<UIColor>& endColor() const { return endColor_; }
    void setEndColor(std::shared_ptr<UIColor> color) { endColor_ = std::move(color); }

private:
    bool isHorizontal_ = true;
    std::shared_ptr<UIColor> startColor_;
    std::shared_ptr<UIColor> endColor_;
};
