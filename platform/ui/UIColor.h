#pragma once
#include <iosfwd>
#include <memory>

// An sRGB colour with alpha, every component between 0 and 1. Colours never
// change once made; a colour is shared like any object, nil being nullptr.
class UIColor {
public:
    // Components outside 0...1 are clamped and NaN reads as 0, so a bad value
    // cannot reach drawing code as an impossible colour.
    UIColor(double red, double green, double blue, double alpha);

    static std::shared_ptr<UIColor> colorWithRed(double red, double green, double blue, double alpha);
    // A grey: red, green and blue all equal to `white`.
    static std::shared_ptr<UIColor> colorWithWhite(double white, double alpha);
    static std::shared_ptr<UIColor> whiteColor();
    static std::shared_ptr<UIColor> blackColor();
    static std::shared_ptr<UIColor> clearColor();

    // Writes the components into the non-null pointers; always succeeds, as
    // every colour here is an RGB colour.
    bool getRed(double* red, double* green, double* blue, double* alpha) const;

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }

    // Same components (exactly: colours made the same way compare equal).
    bool isEqual(const std::shared_ptr<UIColor>& other) const;
    friend bool operator==(const UIColor&, const UIColor&) = default;

private:
    double red_;
    double green_;
    double blue_;
    double alpha_;
};

// "UIColor(r g b a)" with components on the 0...255 scale, for test messages.
std::ostream& operator<<(std::ostream& out, const UIColor& color);
