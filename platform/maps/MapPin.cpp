/*
 * Builds a pin upward from its tip: a tapering stem, an outlined round head over it, then a white
 * eye. The image form runs the same drawing on a canvas whose bottom middle is the tip.
 */
#include "platform/maps/MapPin.h"

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/ui/UIScreen.h"

namespace {
constexpr CGFloat kEdge = 1.5;  // the white outline, drawn half outside the head
}

namespace MapPin {

std::shared_ptr<UIColor> standardColor() { return UIColor::colorWithRed(0.86, 0.20, 0.18, 1); }

void draw(CGContext& context, CGPoint tip, const std::shared_ptr<UIColor>& color) {
    // The centre lies 26 - 9 = 17 above the tip, so a tip at y 100 puts it at 83 and the head's
    // top at 74.
    const CGFloat centreY = tip.y - kHeight + kRadius;
    context.setFillColor(color);
    context.setStrokeColor(UIColor::whiteColor());
    context.setLineWidth(kEdge);
    context.beginPath();
    context.moveToPoint(tip.x, tip.y);
    // Both upper corners lie about 0.97 radii from the centre, just inside the head, which is
    // painted later and hides them.
    context.addLineToPoint(tip.x - kRadius * 0.8, centreY + kRadius * 0.55);
    context.addLineToPoint(tip.x + kRadius * 0.8, centreY + kRadius * 0.55);
    context.closePath();
    context.fillPath();
    const CGRect head = CGRectMake(tip.x - kRadius, centreY - kRadius, 2 * kRadius, 2 * kRadius);
    context.beginPath();
    context.addRoundedRect(head, kRadius);
    context.fillAndStrokePath();
    context.setFillColor(UIColor::whiteColor());
    context.fillRoundedRect(CGRectInset(head, kRadius * 0.6, kRadius * 0.6), kRadius);
}

// 21 by 27.5; the outline reaches only 0.75 past the head, so it fits.
CGSize imageSize() { return CGSizeMake(2 * (kRadius + kEdge), kHeight + kEdge); }

std::shared_ptr<UIImage> image(const std::shared_ptr<UIColor>& color, CGFloat scale) {
    const CGSize size = imageSize();
    if (scale <= 0) scale = UIScreen::mainScreen().scale();
    return UIGraphicsImageRenderer(size, scale).imageWithActions(
        [&](CGContext& context) { draw(context, CGPointMake(size.width / 2, size.height), color); });
}

}  // namespace MapPin
