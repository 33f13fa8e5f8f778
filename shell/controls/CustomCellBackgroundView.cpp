/*
 * Traces an outline chosen by the stored position, then closes, fills and strokes it in one go.
 * The position is a plain integer, so the switch also has to deal with values outside the enum.
 */
#include "shell/controls/CustomCellBackgroundView.h"

#include "platform/graphics/CGContext.h"

CustomCellBackgroundView::CustomCellBackgroundView(CGRect frame) : UIView(frame) {
    borderColor_ = UIColor::clearColor();
    // Rounded corners leave parts of the bounds unpainted, so the view must not claim to be
    // opaque.
    setOpaque(false);
}

void CustomCellBackgroundView::drawRect(CGContext& context) {
    const CGRect rect = bounds();
    const CGFloat minX = CGRectGetMinX(rect), midX = CGRectGetMidX(rect), maxX = CGRectGetMaxX(rect);
    const CGFloat minY = CGRectGetMinY(rect), midY = CGRectGetMidY(rect), maxY = CGRectGetMaxY(rect);
    const CGFloat r = kCornerRadius;

    context.beginPath();
    switch (position_) {
        case Top:
            context.moveToPoint(minX, maxY);
            // Each arc rounds the corner given by its first point and leaves along the edge
            // towards the second; the call itself adds the straight line leading up to the arc.
            context.addArcToPoint(minX, minY, midX, minY, r);
            context.addArcToPoint(maxX, minY, maxX, maxY, r);
            context.addLineToPoint(maxX, maxY);
            break;
        case Middle:
            context.addRect(rect);
            break;
        case Bottom:
            // Mirrors the top case: it starts at the upper left, so closing the path draws the
            // straight upper edge.
            context.moveToPoint(minX, minY);
            context.addArcToPoint(minX, maxY, midX, maxY, r);
            context.addArcToPoint(maxX, maxY, maxX, minY, r);
            context.addLineToPoint(maxX, minY);
            break;
        case Single:
            // Starting halfway down the left side leaves room for an arc at every corner, and the
            // last arc heads back to that point.
            context.moveToPoint(minX, midY);
            context.addArcToPoint(minX, minY, midX, minY, r);
            context.addArcToPoint(maxX, minY, maxX, midY, r);
            context.addArcToPoint(maxX, maxY, midX, maxY, r);
            context.addArcToPoint(minX, maxY, minX, midY, r);
            break;
        default:
            // Leaves before the fill and stroke, so the path just begun is never painted.
            return;
    }
    context.closePath();
    context.setLineWidth(kLineWidth);
    context.setStrokeColor(borderColor_);
    context.setFillColor(fillColor_);
    context.fillAndStrokePath();
}
