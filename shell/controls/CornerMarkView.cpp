#include "shell/controls/CornerMarkView.h"

#include "platform/graphics/CGContext.h"

void CornerMarkView::setFillColor(std::shared_ptr<UIColor> color) {
    fillColor_ = std::move(color);
    setNeedsDisplay();
}

void CornerMarkView::drawRect(CGContext& context) {
    const CGFloat w = bounds().size.width;
    context.setFillColor(fillColor_);
    context.beginPath();
    context.moveToPoint(0, 0);
    context.addLineToPoint(w, 0);
    context.addLineToPoint(0, w);
    context.closePath();
    context.fillPath();
}
