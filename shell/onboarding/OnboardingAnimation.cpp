#include "shell/onboarding/OnboardingAnimation.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/AnimatedImage.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/IconSet.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "store/AppConstants.h"

namespace OnboardingAnimation {
namespace {

constexpr int kDrivingFrames = 24;  // then the car rests at the red pin
constexpr CGFloat kRoadLeft = 40, kRoadRight = kWidth - 40;
constexpr CGFloat kRoadMiddle = 592, kRoadSwing = 32;
constexpr int kRoadSamples = 64;
// The car starts and stops a little way from the pins, which stay in sight.
constexpr double kFirstShare = 0.08, kLastShare = 0.9;

// The road's centre at a share (0 to 1) of the way from the green pin to the red one.
CGPoint roadAt(double share) {
    const double x = kRoadLeft + (kRoadRight - kRoadLeft) * share;
    return CGPointMake(x, kRoadMiddle + kRoadSwing * std::sin(share * 2 * std::numbers::pi));
}

void strokeRoad(CGContext& context, double from, double to) {
    context.beginPath();
    const CGPoint start = roadAt(from);
    context.moveToPoint(start.x, start.y);
    const int samples = std::max(1, static_cast<int>(kRoadSamples * (to - from)));
    for (int i = 1; i <= samples; ++i) {
        const CGPoint next = roadAt(from + (to - from) * i / samples);
        context.addLineToPoint(next.x, next.y);
    }
    cairo_set_line_cap(context.cairo(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(context.cairo(), CAIRO_LINE_JOIN_ROUND);
    context.strokePath();
}

void drawIcon(CGContext& context, const char* name, CGRect rect) {
    if (auto icon = IconSet::imageNamed(name, 2)) context.drawImageInRect(*icon, rect);
}

}  // namespace

std::shared_ptr<UIImage> frame(int index) {
    const double share =
        kFirstShare + (kLastShare - kFirstShare) * std::min(1.0, static_cast<double>(index) / kDrivingFrames);
    return UIGraphicsImageRenderer(CGSizeMake(kWidth, kHeight), 1).imageWithActions([&](CGContext& context) {
        context.setFillColor(UIColor::whiteColor());
        context.fillRect(CGRectMake(0, 0, kWidth, kHeight));
        // The road, its running centre line, and the way driven so far.
        context.setStrokeColor(UIColor::colorWithRed(0.86, 0.90, 0.91, 1));
        context.setLineWidth(30);
        strokeRoad(context, 0, 1);
        const double dashes[] = {10, 12};
        cairo_set_dash(context.cairo(), dashes, 2, -22.0 * index / 3);
        context.setStrokeColor(UIColor::whiteColor());
        context.setLineWidth(3);
        strokeRoad(context, 0, 1);
        cairo_set_dash(context.cairo(), nullptr, 0, 0);
        context.setStrokeColor(AppConstants::app_map_route_color());
        context.setLineWidth(4);
        strokeRoad(context, 0, share);
        // The pins stand on the road's ends, the car on its place along it.
        const CGPoint start = roadAt(0), end = roadAt(1), car = roadAt(share);
        drawIcon(context, "green_marker", CGRectMake(start.x - 18, start.y - 36, 36, 36));
        drawIcon(context, "red_marker", CGRectMake(end.x - 18, end.y - 36, 36, 36));
        context.setFillColor(UIColor::whiteColor());
        context.fillRoundedRect(CGRectMake(car.x - 19, car.y - 19, 38, 38), 19);
        drawIcon(context, "tripIcon_mo", CGRectMake(car.x - 16, car.y - 16, 32, 32));
    });
}

std::optional<Bytes> gifData(std::string* error) {
    std::vector<std::shared_ptr<UIImage>> frames;
    for (int i = 0; i < kFrames; ++i) frames.push_back(frame(i));
    return AnimatedImage::GIFData(frames, std::vector<double>(kFrames, kFrameSeconds), error);
}

}  // namespace OnboardingAnimation
