/*
 * Draws a ring of dots and works out which one shines from the time elapsed since the start, not
 * from a count of frames, so a late or skipped draw still shows the right step. Starting notes the
 * time and asks for a draw; each draw while animating arranges a wake-up that asks for the next.
 * Stopping clears the flag, which ends that chain.
 */
#include "shell/loaders/ActivityIndicatorWidget.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/CGContext.h"

ActivityIndicatorWidget::ActivityIndicatorWidget(long type, std::shared_ptr<UIColor> tint, CGFloat size)
    : type_(type), size_(size) {
    setTintColor(std::move(tint));
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void ActivityIndicatorWidget::startAnimating() {
    // A repeated start keeps the first start time, so the ring does not jump back.
    if (animating_) return;
    animating_ = true;
    startedAt_ = Clock::current().now();
    setNeedsDisplay();
}

void ActivityIndicatorWidget::stopAnimating() {
    animating_ = false;
    setNeedsDisplay();
}

int ActivityIndicatorWidget::step() const {
    if (!animating_) return 0;
    const double turns = (Clock::current().now() - startedAt_) / kTurnSeconds;
    // After 0.3 s this is floor(3.6) = 3; after 1.25 s it is 15 % 12 = 3 again, one turn later.
    return static_cast<int>(std::floor(turns * kSteps)) % kSteps;
}

void ActivityIndicatorWidget::drawRect(CGContext& context) {
    if (!animating_) return;
    const CGRect area = bounds();
    const CGFloat side = std::min({size_, area.size.width, area.size.height});
    const CGFloat dot = side / 7;
    // For a side of 70 the largest dot has radius 10 and the ring 25, so the dots reach exactly
    // 35, half the side.
    const CGFloat ring = side / 2 - dot;
    const CGPoint middle = CGPointMake(CGRectGetMidX(area), CGRectGetMidY(area));
    const int shining = step();
    const auto tint = tintColor() ? tintColor() : UIColor::blackColor();
    for (int i = 0; i < kSteps; ++i) {
        // The dots behind the bright one fade out along the ring.
        const int behind = (shining - i + kSteps) % kSteps;
        // Taking off a quarter turn puts dot 0 at the top; as y grows downwards, the steps run
        // clockwise.
        const double angle = 2 * std::numbers::pi * i / kSteps - std::numbers::pi / 2;
        // Six steps behind, a dot has 0.775 of the full radius and 0.6 of the tint's alpha.
        const CGFloat radius = dot * (1 - 0.45 * behind / kSteps);
        context.setFillColor(UIColor::colorWithRed(tint->red(), tint->green(), tint->blue(),
                                                   tint->alpha() * (1 - 0.8 * behind / kSteps)));
        const CGPoint at = CGPointMake(middle.x + ring * std::cos(angle), middle.y + ring * std::sin(angle));
        context.fillRoundedRect(CGRectMake(at.x - radius, at.y - radius, 2 * radius, 2 * radius), radius);
    }
    wakeAtNextStep();
}

void ActivityIndicatorWidget::wakeAtNextStep() {
    // One wake-up at a time: extra draws within a step must not start further chains.
    if (wakePending_) return;
    wakePending_ = true;
    const double stepSeconds = kTurnSeconds / kSteps;
    const double elapsed = Clock::current().now() - startedAt_;
    // At 0.3 s elapsed the next step is due at 4/12 s, so the wait is about 0.033 s.
    const double untilNext = stepSeconds * (std::floor(elapsed / stepSeconds) + 1) - elapsed;
    std::weak_ptr<UIView> weak = weak_from_this();
    dispatch_after_main(untilNext, [weak] {
        auto self = std::static_pointer_cast<ActivityIndicatorWidget>(weak.lock());
        if (!self) return;
        self->wakePending_ = false;
        if (self->animating_) self->setNeedsDisplay();
    });
}
