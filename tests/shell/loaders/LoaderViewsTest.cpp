/*
 * Checks the loading indicators in a test window whose clock the tests move by hand. A settle of 0
 * runs what is queued for the main queue, while a longer one also lets animations play out. The
 * plain loader and the dotted ring are verified by reading the animation object off a layer. The
 * full-screen loader chains separate quarter turns, so it is verified from the log of recorded
 * view animations instead. The ring and the refresh control are read straight after they are
 * built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewAnimation.h"
#include "shell/loaders/DottedLoaderView.h"
#include "shell/loaders/ZVCustomLoaderData.h"
#include "shell/loaders/ZVLoaderFullView.h"
#include "shell/loaders/ZVLoaderLayer.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/loaders/ZVRefreshControl.h"
#include "shell/loaders/ActivityIndicatorWidget.h"
#include "store/AppConstants.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ScreenKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

using LoaderTest = ScreenTestOn<DrivloTest>;

// In a plain rotation a is the cosine and b the sine, so atan2 gives the angle back: a = b =
// 0.7071 yields pi / 4.
double angleOf(const CGAffineTransform& t) { return std::atan2(t.b, t.a); }

TEST_F(LoaderTest, TheLoaderTurnsFromCreationAndStartStopOnlyShowAndHideItsBox) {
    auto loader = ZVLoaderView::create(CGRectMake(150, 300, 90, 90));
    window()->addSubview(loader);
    EXPECT_FALSE(loader->isUserInteractionEnabled()) << "touches pass through to the screen below";
    auto image = loader->loader();
    EXPECT_EQ(image->layer()->animationForKey("Spin"), nullptr) << "added on the main queue, not inside the call";
    screen::settle(0);
    auto spin = std::dynamic_pointer_cast<CABasicAnimation>(image->layer()->animationForKey("Spin"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->keyPath(), "transform.rotation.z");
    EXPECT_EQ(std::get<double>(spin->fromValue()), 0);
    EXPECT_DOUBLE_EQ(std::get<double>(spin->toValue()), 2 * std::numbers::pi);
    EXPECT_EQ(spin->duration(), 2.0);
    EXPECT_TRUE(std::isinf(spin->repeatCount()));
    EXPECT_EQ(loader->loaderBGView()->layer()->cornerRadius(), 10);
    EXPECT_FLOAT_EQ(loader->loaderBGView()->layer()->shadowOpacity(), 0.07F);

    loader->stopLoader();
    EXPECT_TRUE(loader->loaderBGView()->isHidden());
    // Seven seconds are three and a half turns of 2 s, so the box stays hidden well past a full
    // turn before it is shown again.
    screen::settle(7);
    loader->startLoader();
    EXPECT_FALSE(loader->loaderBGView()->isHidden());
    EXPECT_EQ(image->layer()->animationKeys(), std::vector<std::string>{"Spin"}) << "still the first turn, no restart";
    screen::render();
}

TEST_F(LoaderTest, TheFullLoaderEasesInTurnsLinearlyAndEndsWithOneEaseOutQuarterTurn) {
    auto loader = ZVLoaderFullView::create(window()->bounds());
    window()->addSubview(loader);
    screen::settle(0.3);
    EXPECT_TRUE(loader->isHidden()) << "hidden after creation";

    // Animations recorded during set-up lie below this index, which keeps them out of the curves
    // gathered further down.
    const auto before = UIViewAnimation::recorded().size();
    loader->startLoader();
    loader->startLoader();  // no second chain of quarter turns
    EXPECT_FALSE(loader->isHidden());
    screen::settle(2.25);  // four quarter turns done (a full turn every 2 s), the fifth under way
    loader->stopLoader();
    // Long enough for the fifth quarter turn to end, the closing ease-out turn to follow and the
    // view to be hidden.
    screen::settle(3.0);
    EXPECT_TRUE(loader->isHidden());

    std::vector<UIViewAnimationOptions> curves;
    const auto recorded = UIViewAnimation::recorded();
    // A quarter of a 2 s turn lasts 0.5 s, and that duration is what picks the turns out of
    // everything recorded since the start.
    for (auto i = before; i < recorded.size(); ++i)
        if (recorded[i]->duration() == 0.5) curves.push_back(UIViewAnimationOptionsCurve(recorded[i]->options()));
    // front() and back() need a non-empty list, and three entries leave at least one middle turn
    // for the loop to check.
    ASSERT_GE(curves.size(), 3u);
    EXPECT_EQ(curves.front(), UIViewAnimationOptionCurveEaseIn);
    EXPECT_EQ(curves.back(), UIViewAnimationOptionCurveEaseOut);
    for (std::size_t i = 1; i + 1 < curves.size(); ++i) EXPECT_EQ(curves[i], UIViewAnimationOptionCurveLinear) << i;
    // Four turns before the stop, the one under way when it came, and the ease-out one.
    EXPECT_EQ(curves.size(), 6u);
    EXPECT_FALSE(loader->animating());
}

// The end of the earlier fade-out must not hide a loader that has been started in the meantime.
// The start comes at 0.1 s, inside the fade, and the one-second wait runs past its end.
TEST_F(LoaderTest, StartingTheFullLoaderWhileItFadesOutLeavesItShown) {
    auto loader = ZVLoaderFullView::create(window()->bounds());
    window()->addSubview(loader);
    screen::settle(0.1);  // the fade-out of the set-up is still running
    loader->startLoader();
    screen::settle(1);
    EXPECT_FALSE(loader->isHidden());
    EXPECT_EQ(loader->alpha(), 1);
}

TEST_F(LoaderTest, ARingOfEightDotsSitsFortyFiveDegreesApartAndTurnsOncePerSecond) {
    auto data = std::make_shared<ZVCustomLoaderData>();
    data->fillColor_ = UIColor::blackColor();
    data->instanceColor_ = UIColor::whiteColor();
    data->instanceCount_ = 8;
    data->dotSize_ = 6;
    data->frame_ = CGRectMake(0, 0, 40, 40);
    auto view = DottedLoaderView::initWithFrame_prgressLayer(CGRectMake(10, 10, 99, 99), data);
    auto ring = view->ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->instanceCount(), 8);
    EXPECT_EQ(ring->instanceDelay(), 0);
    // Eight dots share the full circle, so each copy is turned by 2 pi / 8 = pi / 4 from the one
    // before.
    EXPECT_NEAR(angleOf(ring->instanceTransform()), std::numbers::pi / 4, 1e-12);
    auto dot = ring->dot();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->path().kind, CGPath::Kind::Oval);
    EXPECT_EQ(dot->path().rect, CGRectMake(0, 0, 6, 6));
    auto turn = std::dynamic_pointer_cast<CABasicAnimation>(dot->animationForKey(ZVLoaderLayer::kRotationKey));
    ASSERT_NE(turn, nullptr);
    EXPECT_DOUBLE_EQ(std::get<double>(turn->toValue()), 2 * std::numbers::pi);
    EXPECT_EQ(turn->duration(), 1.0);
    EXPECT_TRUE(turn->isCumulative());
    EXPECT_TRUE(std::isinf(turn->repeatCount()));

    // The delays match a whole-number division of 1 by the count: 1 / 8 gives 0 above, 1 / 1 gives
    // 1 here.
    data->instanceCount_ = 1;
    EXPECT_EQ(DottedLoaderView::initWithFrame_prgressLayer(CGRectZero, data)->ring()->instanceDelay(), 1);
}

TEST_F(LoaderTest, TheRefreshControlIsThemedAndShowsTheIndicatorOnlyWhenAsked) {
    auto control = ZVRefreshControl::create(CGRectMake(0, -50, 320, 50));
    EXPECT_TRUE(control->tintColor()->isEqual(AppConstants::app_theme_color()));
    EXPECT_TRUE(control->clipsToBounds());
    // The 30-point square is centred across the control: (320 - 30) / 2 = 145. The indicator below
    // gets the same frame.
    EXPECT_EQ(control->imageView()->frame(), CGRectMake(145, 0, 30, 30));
    EXPECT_EQ(control->imageView()->superview(), nullptr) << "made, never added";
    EXPECT_EQ(control->activityView(), nullptr);
    control->dgactvityView();
    auto indicator = control->activityView();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->type(), 9);
    EXPECT_EQ(indicator->size(), 46);
    EXPECT_EQ(indicator->frame(), CGRectMake(145, 0, 30, 30));
}

}  // namespace
