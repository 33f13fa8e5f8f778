/*
 * Runs view animations against a run loop whose clock the tests advance by hand, so no test waits
 * for real time. A block's changes take effect on the views at once; what lasts is the record of
 * the animation and its completion, which comes later from the run loop. The completion gets true
 * when the time runs out, and false when an animated view leaves the window or its layer's
 * animations are removed. The fixture nests a panel in a popup in a window, since being in a
 * window matters to these rules.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewAnimation.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {
class UIViewAnimationTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 390, 844));
        popup = std::make_shared<UIView>(window->bounds());
        panel = std::make_shared<UIView>(CGRectMake(45, 322, 300, 200));
        window->addSubview(popup);
        popup->addSubview(panel);
    }

    // Records the completion's argument.
    std::function<void(bool)> recordInto(std::optional<bool>& finished) {
        // Captures the optional by reference, so it must outlive the pending completion. An empty
        // optional means not called yet, which a plain bool could not tell from a completion
        // called with false.
        return [&finished](bool f) { finished = f; };
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> popup;
    std::shared_ptr<UIView> panel;
};
}  // namespace

TEST_F(UIViewAnimationTest, FinalValuesAreSetAtOnceAndTheCompletionWaitsForDelayPlusDuration) {
    // Set outside the block, so it is not animated itself but becomes the starting value that the
    // record reports below.
    panel->setTransform(CGAffineTransformMakeScale(0.4, 0.4));
    std::optional<bool> finished;
    UIView::animateWithDuration(
        0.4, 0.1, UIViewAnimationOptionCurveLinear,
        [&] {
            panel->setTransform(CGAffineTransformIdentity);
            panel->setAlpha(0);
            popup->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
        },
        recordInto(finished));

    EXPECT_TRUE(CGAffineTransformIsIdentity(panel->transform()));
    EXPECT_EQ(panel->alpha(), 0);
    // The end is at 0.1 of delay plus 0.4 of duration, or 0.5. At 0.49 the completion must still
    // be waiting, and the next 0.01 brings it.
    RunLoop::main().advance(0.49);
    EXPECT_FALSE(finished.has_value());
    RunLoop::main().advance(0.01);
    EXPECT_EQ(finished, true);

    auto record = UIViewAnimation::recorded().back();
    EXPECT_EQ(record->kind(), UIViewAnimation::Kind::Plain);
    EXPECT_EQ(record->duration(), 0.4);
    EXPECT_EQ(record->delay(), 0.1);
    EXPECT_EQ(UIViewAnimationOptionsCurve(record->options()), UIViewAnimationOptionCurveLinear);
    EXPECT_EQ(record->state(), UIViewAnimation::State::Finished);
    // Views are listed in the order the block first changed them, and the panel once although two
    // of its properties changed.
    EXPECT_EQ(record->views(), (std::vector<std::shared_ptr<UIView>>{panel, popup}));
    const auto* change = record->changeOf(*panel, "transform");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(std::get<CGAffineTransform>(change->from), CGAffineTransformMakeScale(0.4, 0.4));
    EXPECT_EQ(std::get<CGAffineTransform>(change->to), CGAffineTransformIdentity);
    // The alpha change is recorded under the layer's name for it, "opacity".
    EXPECT_NE(record->changeOf(*panel, "opacity"), nullptr);
    EXPECT_EQ(record->changeOf(*panel, "position"), nullptr);  // unchanged properties are not listed
}

TEST_F(UIViewAnimationTest, SpringParametersAreRecordedAsGiven) {
    // In order: duration, delay, damping, initial velocity and options. A duration of 0.5 beside a
    // velocity of 0.5 would hide a swap, which is why the second call uses 0.4 and 0.1.
    UIView::animateWithDuration(
        0.5, 0, 0.8, 0.5, 0, [&] { panel->setTransform(CGAffineTransformIdentity); }, nullptr);
    UIView::animateWithDuration(
        0.4, 0.1, 0.8, 0.5, 0, [&] { panel->setAlpha(0); }, nullptr);
    UIView::animateWithDuration(0.2, [&] { panel->setAlpha(1); });

    auto records = UIViewAnimation::recorded();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->kind(), UIViewAnimation::Kind::Spring);
    EXPECT_EQ(records[0]->duration(), 0.5);
    EXPECT_EQ(records[0]->delay(), 0);
    EXPECT_EQ(records[0]->damping(), 0.8);
    EXPECT_EQ(records[0]->initialVelocity(), 0.5);
    EXPECT_EQ(records[1]->delay(), 0.1);
    EXPECT_EQ(records[1]->duration(), 0.4);
    EXPECT_EQ(records[2]->kind(), UIViewAnimation::Kind::Plain);
    // An animation without a spring has no damping at all, rather than a damping of 0.
    EXPECT_FALSE(records[2]->damping().has_value());
    // The short form passes no options and gets the ease-in-out curve.
    EXPECT_EQ(UIViewAnimationOptionsCurve(records[2]->options()), UIViewAnimationOptionCurveEaseInOut);
}

TEST_F(UIViewAnimationTest, LeavingTheWindowEndsTheAnimationUnfinished) {
    std::optional<bool> panelDone, popupDone, untouched;
    UIView::animateWithDuration(
        0.5, 0, 1.0, 1.0, 0, [&] { panel->setAlpha(0); }, recordInto(panelDone));
    UIView::animateWithDuration(
        0.5,
        [&] {
            // Changes the popup itself, so this animation belongs to the popup while the first
            // belongs to the panel inside it.
            popup->setCenter({0, 0});
        },
        recordInto(popupDone));
    // An empty block changes no view, so removing the popup has nothing to cancel here and this
    // animation runs its full time.
    UIView::animateWithDuration(
        0.5, [] {}, recordInto(untouched));

    RunLoop::main().advance(0.2);
    popup->removeFromSuperview();         // takes the panel out of the window too
    EXPECT_FALSE(panelDone.has_value());  // never inside the call
    // Moves the clock by nothing but runs what is already due, which is where the two cancelled
    // completions arrive.
    RunLoop::main().advance(0);
    EXPECT_EQ(panelDone, false);
    EXPECT_EQ(popupDone, false);
    EXPECT_FALSE(untouched.has_value());
    EXPECT_EQ(UIViewAnimation::recorded()[0]->state(), UIViewAnimation::State::Cancelled);

    // The clock is now at 1.2, past the 0.5 at which the cancelled animations would have ended.
    // Their completions must not come again with true.
    RunLoop::main().advance(1);
    EXPECT_EQ(panelDone, false);  // told once
    EXPECT_EQ(untouched, true);
}

TEST_F(UIViewAnimationTest, MovingWithinTheWindowKeepsTheAnimation) {
    std::optional<bool> finished;
    UIView::animateWithDuration(
        0.3, [&] { panel->setAlpha(0.5); }, recordInto(finished));
    // The panel leaves the popup for the window, but its window is the same before and after, so
    // the animation goes on to its end.
    window->addSubview(panel);  // to another superview, same window
    RunLoop::main().advance(0.3);
    EXPECT_EQ(finished, true);
}

TEST_F(UIViewAnimationTest, RemovingTheLayersAnimationsEndsViewAnimationsUnfinished) {
    std::optional<bool> finished;
    UIView::animateWithDuration(
        0.5, 0, UIViewAnimationOptionCurveEaseIn,
        [&] { panel->setTransform(CGAffineTransformMakeRotation(1.5707963267948966)); }, recordInto(finished));
    panel->layer()->removeAllAnimations();
    // Runs the whole original duration, so a completion with true at the usual end would show up
    // here.
    RunLoop::main().advance(0.5);
    EXPECT_EQ(finished, false);
}

TEST_F(UIViewAnimationTest, TransitionCountsItsViewAndNestedBlocksRecordSeparately) {
    std::optional<bool> outerDone, innerDone;
    UIView::transitionWithView(
        popup, 0.25, UIViewAnimationOptionTransitionCrossDissolve,
        [&] {
            UIView::animateWithDuration(
                0.1, [&] { panel->setAlpha(0.2); }, recordInto(innerDone));
        },
        recordInto(outerDone));
    auto records = UIViewAnimation::recorded();
    // The outer transition comes first, as it is recorded before its block runs.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->kind(), UIViewAnimation::Kind::Transition);
    // The block changes nothing on the popup, yet the transition counts the view it was given. The
    // panel's change belongs to the inner animation alone.
    EXPECT_EQ(records[0]->views(), (std::vector<std::shared_ptr<UIView>>{popup}));
    EXPECT_EQ(records[1]->views(), (std::vector<std::shared_ptr<UIView>>{panel}));

    RunLoop::main().advance(0.1);
    EXPECT_EQ(innerDone, true);
    EXPECT_FALSE(outerDone.has_value());
    // At 0.1 the inner animation is over, while the transition of 0.25 is still running and is cut
    // short.
    popup->removeFromSuperview();
    RunLoop::main().advance(0.2);
    EXPECT_EQ(outerDone, false);
}

TEST_F(UIViewAnimationTest, ZeroAndNegativeDurationsCompleteOnTheNextTurn) {
    std::optional<bool> zero, negative;
    UIView::animateWithDuration(
        0, [&] { panel->setAlpha(0); }, recordInto(zero));
    UIView::animateWithDuration(
        -3, [&] { panel->setAlpha(1); }, recordInto(negative));
    // Even with no time to wait, the completion does not run inside the call that starts the
    // animation.
    EXPECT_FALSE(zero.has_value());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(zero, true);
    EXPECT_EQ(negative, true);
    // The duration of -3 is recorded as 0.
    EXPECT_EQ(UIViewAnimation::recorded().back()->duration(), 0);
}
