/*
 * Checks the timing and bookkeeping of layer animations, and then the sublayer tree and shadow
 * defaults. An animation is copied when it is added, runs on the run loop's clock for its active
 * duration, and reports to its delegate whether it finished or was cut short. The tests advance
 * the loop to just before and then up to the expected end, and compare the logged stops with the
 * keys still on the layer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIView.h"
#include "tests/support/TestEnvironment.h"

using CALayerTest = DrivloTest;

namespace {
struct StopLog : CAAnimationDelegate {
    std::vector<std::pair<std::string, bool>> stops;  // key path, finished
    void animationDidStop(const std::shared_ptr<CAAnimation>& animation, bool finished) override {
        // The unchecked cast holds because the animations given this delegate here are basic or
        // spring ones, and a spring is a kind of basic animation.
        stops.emplace_back(std::static_pointer_cast<CABasicAnimation>(animation)->keyPath(), finished);
    }
};

// The pulse: a spring on "transform.scale", 0.95 to 1.0, 0.2 s, reversing, twice.
std::shared_ptr<CASpringAnimation> pulse(const std::shared_ptr<CAAnimationDelegate>& delegate) {
    auto animation = CASpringAnimation::animationWithKeyPath("transform.scale");
    animation->setFromValue(0.95);
    animation->setToValue(1.0);
    animation->setDuration(0.2);
    // Reversing doubles each pass and the repeat count doubles that again: 0.2 × 2 × 2 = 0.8 s of
    // active duration.
    animation->setAutoreverses(true);
    animation->setRepeatCount(2);
    animation->setInitialVelocity(0.5);
    animation->setDamping(1.0);
    animation->setDelegate(delegate);
    return animation;
}
}  // namespace

TEST_F(CALayerTest, AnimationsRunForTheirActiveDurationAndLeaveTheModelAlone) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 40));
    auto delegate = std::make_shared<StopLog>();
    auto animation = pulse(delegate);
    view->layer()->addAnimation(animation, "pulse");
    animation->setDuration(5);  // the layer keeps its own copy

    auto running = std::dynamic_pointer_cast<CASpringAnimation>(view->layer()->animationForKey("pulse"));
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, animation);
    EXPECT_EQ(running->duration(), 0.2);
    EXPECT_EQ(std::get<double>(running->fromValue()), 0.95);
    EXPECT_EQ(running->damping(), 1.0);
    EXPECT_EQ(view->layer()->animationKeys(), (std::vector<std::string>{"pulse"}));
    // The animation starts at a scale of 0.95, yet the view's own transform stays as it was.
    EXPECT_TRUE(CGAffineTransformIsIdentity(view->transform()));

    // 0.2 s, there and back, twice.
    RunLoop::main().advance(0.79);
    // 0.79 s is just short of the 0.8 s end; the next 0.01 s reaches it.
    EXPECT_TRUE(delegate->stops.empty());
    RunLoop::main().advance(0.01);
    EXPECT_EQ(delegate->stops, (std::vector<std::pair<std::string, bool>>{{"transform.scale", true}}));
    // A finished animation leaves the layer, while addedAnimations() keeps a record of what was
    // added.
    EXPECT_EQ(view->layer()->animationForKey("pulse"), nullptr);
    ASSERT_EQ(view->layer()->addedAnimations().size(), 1u);
    EXPECT_EQ(view->layer()->addedAnimations()[0].key, "pulse");
}

TEST_F(CALayerTest, RemovedOrReplacedAnimationsStopUnfinishedAndForeverOnesStay) {
    auto layer = CALayer::layer();
    auto delegate = std::make_shared<StopLog>();

    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setToValue(2 * std::numbers::pi);
    spin->setDuration(2.0);
    // An infinite repeat count makes the active duration infinite, so no end time may be scheduled
    // for it.
    spin->setRepeatCount(HUGE_VALF);
    spin->setDelegate(delegate);
    layer->addAnimation(spin, "Spin");
    EXPECT_TRUE(std::isinf(layer->animationForKey("Spin")->activeDuration()));
    RunLoop::main().advance(3600);
    EXPECT_NE(layer->animationForKey("Spin"), nullptr);

    layer->addAnimation(pulse(delegate), "Spin");  // same key: the old one goes
    RunLoop::main().runUntilIdle();
    // The replaced animation reports false, as it was stopped before its end. The pulse that took
    // its key is still running and has logged nothing.
    EXPECT_EQ(delegate->stops, (std::vector<std::pair<std::string, bool>>{{"transform.rotation.z", false}}));

    layer->removeAllAnimations();
    EXPECT_TRUE(layer->animationKeys().empty());
    // Goes past 0.8 s, when the removed pulse would have ended, to show that its old end time no
    // longer has any effect.
    RunLoop::main().advance(1);
    EXPECT_EQ(delegate->stops.back(), (std::pair<std::string, bool>{"transform.scale", false}));
    EXPECT_EQ(delegate->stops.size(), 2u);  // not stopped again at its old end time
}

TEST_F(CALayerTest, SublayersKeepOrderAndRefuseCycles) {
    auto layer = CALayer::layer();
    auto a = CALayer::layer();
    auto b = CALayer::layer();
    layer->addSublayer(a);
    layer->insertSublayer(b, 0);  // the gradient view's lowest layer
    EXPECT_EQ(layer->sublayers(), (std::vector<std::shared_ptr<CALayer>>{b, a}));
    EXPECT_EQ(b->superlayer(), layer);
    // "a" is already a child of "layer", so adding "layer" beneath it would make the layer its own
    // ancestor.
    EXPECT_THROW(a->addSublayer(layer), std::invalid_argument);
    b->removeFromSuperlayer();
    EXPECT_EQ(layer->sublayers(), (std::vector<std::shared_ptr<CALayer>>{a}));
    // Removal clears both directions: the parent's list and the child's link to its parent.
    EXPECT_EQ(b->superlayer(), nullptr);

    // Defaults the popups and cells rely on.
    EXPECT_EQ(layer->shadowOpacity(), 0);
    EXPECT_EQ(layer->shadowOffset(), CGSizeMake(0, -3));
    EXPECT_EQ(layer->shadowRadius(), 3);
    // Compares the colors themselves, not the pointers, so the default need not be the same object
    // as blackColor().
    EXPECT_EQ(*layer->shadowColor(), *UIColor::blackColor());
}
