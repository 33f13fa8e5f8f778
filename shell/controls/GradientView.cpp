/*
 * Builds a gradient layer from the current colours, direction and bounds. The constructor sets the
 * colours first because customInit reads them.
 */
#include "shell/controls/GradientView.h"

#include "platform/ui/CAGradientLayer.h"

GradientView::GradientView(CGRect frame) : UIView(frame) {
    startColor_ = UIColor::whiteColor();
    endColor_ = UIColor::colorWithWhite(0.5, 1);
    customInit();
}

void GradientView::customInit() {
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(bounds());
    gradient->setColors({startColor_, endColor_});
    // Points are in unit coordinates: flat bands need the colour to change along y, from 0 to 1,
    // with x fixed.
    if (isHorizontal_) {
        gradient->setStartPoint(CGPointMake(0.5, 0));
        gradient->setEndPoint(CGPointMake(0.5, 1));
    } else {
        gradient->setStartPoint(CGPointMake(0, 0.5));
        gradient->setEndPoint(CGPointMake(1, 0.5));
    }
    layer()->insertSublayer(gradient, 0);
}
