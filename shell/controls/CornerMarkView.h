#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class CGContext;

// The corner mark of a trip card: a right triangle in the top-left corner,
// filled with the mileage type's strip colour. Its top-left corner may be
// rounded to follow a rounded card while its other two tips stay sharp.
class CornerMarkView : public UIView {
public:
    using UIView::UIView;
    const std::shared_ptr<UIColor>& fillColor() const { return fillColor_; }
    void setFillColor(std::shared_ptr<UIColor> color);
    CGFloat topLeftCornerRadius() const { return topLeftCornerRadius_; }
    void setTopLeftCornerRadius(CGFloat radius);
    void drawRect(CGContext& context) override;

private:
    std::shared_ptr<UIColor> fillColor_;
    CGFloat topLeftCornerRadius_ = 0;
};
