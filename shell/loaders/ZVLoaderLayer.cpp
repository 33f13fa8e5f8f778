/*
 * Makes a ring from a single circle-shaped layer, which the replicator repeats with a fixed
 * rotation from copy to copy, and puts an endless rotation on that dot for the copies to follow.
 */
#include "shell/loaders/ZVLoaderLayer.h"

#include <cmath>
#include <numbers>

#include "platform/ui/CAShapeLayer.h"
#include "shell/loaders/ZVCustomLoaderData.h"

std::shared_ptr<ZVLoaderLayer> ZVLoaderLayer::create(const ZVCustomLoaderData& data) {
    auto ring = std::make_shared<ZVLoaderLayer>();
    ring->setFrame(data.frame_);
    ring->setInstanceCount(data.instanceCount_);
    ring->setInstanceDelay(data.instanceCount_ >= 2 ? 0 : 1);
    ring->setPreservesDepth(false);
    ring->setInstanceColor(data.instanceColor_);
    // The test keeps a count of 0 out of the division. Eight dots give a step of pi / 4, or 45
    // degrees.
    if (data.instanceCount_ > 0)
        ring->setInstanceTransform(CGAffineTransformMakeRotation(2 * std::numbers::pi / data.instanceCount_));

    auto dot = CAShapeLayer::layer();
    dot->setFrame(CGRectMake(0, 0, data.dotSize_, data.dotSize_));
    dot->setPath(CGPath::pathWithOvalInRect(CGRectMake(0, 0, data.dotSize_, data.dotSize_)));
    dot->setStrokeColor(data.strokeColor_);
    dot->setBackgroundColor(data.backgroundColor_);
    dot->setFillColor(data.fillColor_);
    ring->addSublayer(dot);
    runSpinAnimationOnView(dot, 1.0, 1.0, 20);
    return ring;
}

void ZVLoaderLayer::runSpinAnimationOnView(const std::shared_ptr<CALayer>& layer, double duration, double rotations,
                                           float repeat) {
    if (!layer) return;
    auto rotation = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    rotation->setToValue(rotations * 2 * std::numbers::pi * duration);
    rotation->setDuration(duration);
    rotation->setCumulative(true);
    // Any repeat other than 0 means endless, so the 20 that create passes is no limit of 20 turns.
    rotation->setRepeatCount(repeat != 0 ? HUGE_VALF : 0);
    layer->addAnimation(rotation, kRotationKey);
}

// The dot is found by position: create adds it to an empty ring, so it comes first. The result is
// null when there is no sublayer or the first is of another type.
std::shared_ptr<CAShapeLayer> ZVLoaderLayer::dot() const {
    return sublayers().empty() ? nullptr : std::dynamic_pointer_cast<CAShapeLayer>(sublayers().front());
}
