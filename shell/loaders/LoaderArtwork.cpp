/*
 * Supplies a loader's picture by name, taking the application's own resource first and otherwise
 * drawing a ring of ten dots whose size and opacity grow round the circle.
 */
#include "shell/loaders/LoaderArtwork.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIColor.h"

namespace {

constexpr double kSide = 40;
constexpr int kDots = 10;

std::shared_ptr<UIImage> dottedRing() {
    UIGraphicsImageRenderer renderer(CGSizeMake(kSide, kSide), 2);
    return renderer.imageWithActions([](CGContext& context) {
        const double centre = kSide / 2;
        const double ring = kSide / 2 - 5;
        for (int i = 0; i < kDots; ++i) {
            const double angle = 2 * std::numbers::pi * i / kDots;
            // The radius runs from 1.5 at dot 0 to 4 at dot 9, and the opacity from 0.35 to 1. The
            // centres lie 15 from the middle, so the largest dot reaches 19 and stays inside the
            // half side of 20.
            const double radius = 1.5 + 2.5 * i / (kDots - 1);
            const double x = centre + ring * std::cos(angle);
            const double y = centre + ring * std::sin(angle);
            context.setFillColor(UIColor::colorWithWhite(0, 0.35 + 0.65 * i / (kDots - 1)));
            context.fillRoundedRect(CGRectMake(x - radius, y - radius, 2 * radius, 2 * radius), radius);
        }
    });
}

}  // namespace

std::shared_ptr<UIImage> loaderImageNamed(const std::string& name) {
    if (auto image = UIImage::imageNamed(name)) return image;
    return dottedRing();
}
