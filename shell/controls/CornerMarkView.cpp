/*
 * Fills a right triangle whose two legs both equal the view's width, with an optional arc at the
 * right angle. Both setters ask for a redraw, so a new colour or radius shows at the next drawing
 * pass.
 */
#include "shell/controls/CornerMarkView.h"

#include <algorithm>

#include "platform/graphics/CGContext.h"

void CornerMarkView::setFillColor(std::shared_ptr<UIColor> color) {
    fillColor_ = std::move(color);
    setNeedsDisplay();
}

void CornerMarkView::setTopLeftCornerRadius(CGFloat radius) {
    topLeftCornerRadius_ = std::max<CGFloat>(0, radius);
    setNeedsDisplay();
}

void CornerMarkView::drawRect(CGContext& context) {
    const CGFloat w = bounds().size.width;
    // A radius past half the side would run the round corner past the hypotenuse.
    const CGFloat r = std::min(topLeftCornerRadius_, w / 2);
    context.setFillColor(fillColor_);
    context.beginPath();
    // Starts r below the corner, so the arc can end at (r, 0) on the top edge; with r 0 this is
    // the corner itself.
    context.moveToPoint(0, r);
    if (r > 0) context.addArcToPoint(0, 0, r, 0, r);
    context.addLineToPoint(w, 0);
    context.addLineToPoint(0, w);
    context.closePath();
    context.fillPath();
}
