/*
 * Makes immutable colours whose components are brought into range once, in the constructor, so
 * that the factories, comparison and printing need no checks of their own.
 */
#include "platform/ui/UIColor.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {
double component(double value) {
    // Has to come before the clamp, whose comparisons are all false for NaN and would not bring it
    // into range.
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}
}  // namespace

UIColor::UIColor(double red, double green, double blue, double alpha)
    : red_(component(red)), green_(component(green)), blue_(component(blue)), alpha_(component(alpha)) {}

std::shared_ptr<UIColor> UIColor::colorWithRed(double red, double green, double blue, double alpha) {
    return std::make_shared<UIColor>(red, green, blue, alpha);
}

std::shared_ptr<UIColor> UIColor::colorWithWhite(double white, double alpha) {
    return std::make_shared<UIColor>(white, white, white, alpha);
}

std::shared_ptr<UIColor> UIColor::whiteColor() { return colorWithWhite(1, 1); }
std::shared_ptr<UIColor> UIColor::blackColor() { return colorWithWhite(0, 1); }
std::shared_ptr<UIColor> UIColor::clearColor() { return colorWithWhite(0, 0); }

bool UIColor::getRed(double* red, double* green, double* blue, double* alpha) const {
    if (red) *red = red_;
    if (green) *green = green_;
    if (blue) *blue = blue_;
    if (alpha) *alpha = alpha_;
    return true;
}

// A null colour answers false instead of being dereferenced.
bool UIColor::isEqual(const std::shared_ptr<UIColor>& other) const { return other && *this == *other; }

std::ostream& operator<<(std::ostream& out, const UIColor& color) {
    // Alpha stays on the 0...1 scale: an opaque half grey prints as UIColor(127.5 127.5 127.5 1).
    return out << "UIColor(" << color.red() * 255 << ' ' << color.green() * 255 << ' ' << color.blue() * 255
               << ' ' << color.alpha() << ')';
}
