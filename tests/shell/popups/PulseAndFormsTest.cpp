/*
 * Checks the button pulse and the two shared ways of opening and closing a popup, standard and
 * message. The pulse is a layer animation found by its key, while the popup forms are read from
 * the recorded view animations. The fixture nests a panel in a backdrop in a popup on the window,
 * because the animator works on these parts separately and takes the outermost one off the window
 * at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/CAAnimation.h"
#include "platform/ui/UIButton.h"
#include "shell/popups/PopupAnimator.h"
#include "shell/popups/UIButtonAnimate.h"
#include "tests/shell/popups/PopupFixture.h"

namespace {

class PulseAndFormsTest : public PopupTest {
protected:
    // A popup on the window: a full-size backdrop holding the panel.
    void SetUp() override {
        PopupTest::SetUp();
        popup = std::make_shared<UIView>(window_->bounds());
        backdrop = std::make_shared<UIView>(popup->bounds());
        panel = std::make_shared<UIView>(CGRectMake(45, 300, 300, 200));
        backdrop->addSubview(panel);
        popup->addSubview(backdrop);
        window_->addSubview(popup);
    }

    std::shared_ptr<UIView> popup, backdrop, panel;
};

TEST_F(PulseAndFormsTest, PulseSpringsTwiceAndEndsAtNormalSize) {
    auto button = std::make_shared<UIButton>(CGRectMake(20, 20, 100, 44));
    auto card = std::make_shared<UIView>(CGRectMake(20, 80, 100, 100));
    window_->addSubview(button);
    window_->addSubview(card);
    UIButtonAnimate::pulsate(*button);
    UIButtonAnimate::pulsateView(card);
    // A null view is accepted and ignored.
    UIButtonAnimate::pulsateView(nullptr);

    // The button is cast so that both list elements have the same pointer type.
    for (const auto& view : {std::shared_ptr<UIView>(button), card}) {
        auto pulse = std::dynamic_pointer_cast<CASpringAnimation>(view->layer()->animationForKey("pulse"));
        ASSERT_NE(pulse, nullptr);
        EXPECT_EQ(pulse->keyPath(), "transform.scale");
        EXPECT_EQ(std::get<double>(pulse->fromValue()), 0.95);
        EXPECT_EQ(std::get<double>(pulse->toValue()), 1.0);
        EXPECT_EQ(pulse->duration(), 0.2);
        EXPECT_TRUE(pulse->autoreverses());
        // Each repeat runs 0.2 s out and 0.2 s back, so two repeats last 0.8 s. That is why the
        // pulse is still there after 0.79 s below and gone 0.01 s later.
        EXPECT_EQ(pulse->repeatCount(), 2);
        EXPECT_EQ(pulse->initialVelocity(), 0.5);
        EXPECT_EQ(pulse->damping(), 1.0);
    }
    advance(0.79);
    EXPECT_NE(card->layer()->animationForKey("pulse"), nullptr);
    advance(0.01);
    for (const auto& view : {std::shared_ptr<UIView>(button), card}) {
        EXPECT_EQ(view->layer()->animationForKey("pulse"), nullptr);
        // The scaling lived in the layer animation, so the view's own transform is the identity
        // once it ends.
        EXPECT_EQ(view->transform(), CGAffineTransformIdentity);
    }
}

TEST_F(PulseAndFormsTest, StandardFormClosesOnTheNextTurn) {

    PopupAnimator::openStandard(backdrop, panel);
    auto opening = lastAnimation();
    EXPECT_EQ(opening->kind(), UIViewAnimation::Kind::Spring);
    // The panel grows from 0.4 of its size; the starting value is read from the record because the
    // view itself already holds the final one.
    EXPECT_EQ(changed<CGAffineTransform>(opening, panel, "transform", false), CGAffineTransformMakeScale(0.4, 0.4));
    EXPECT_EQ(panel->transform(), CGAffineTransformIdentity);
    EXPECT_TRUE(backdrop->backgroundColor()->isEqual(PopupAnimator::darkBackdropColor()));
    advance(0.5);

    PopupAnimator::closeStandard(popup, backdrop, panel);
    EXPECT_EQ(lastAnimation(), opening);  // nothing starts inside the caller
    // Advancing by zero runs the work queued for the next turn without using up any of the
    // animation's time, so the 0.5 s until removal is counted from here.
    advance(0);
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_EQ(panel->transform(), CGAffineTransformMakeScale(0.4, 0.4));
    EXPECT_TRUE(backdrop->backgroundColor()->isEqual(UIColor::clearColor()));
    advance(0.49);
    EXPECT_EQ(popup->superview(), window_);
    advance(0.01);
    EXPECT_EQ(popup->superview(), nullptr);
}

TEST_F(PulseAndFormsTest, MessageFormFadesInAndOutWithDelay) {

    PopupAnimator::openMessage(backdrop, panel);
    EXPECT_EQ(panel->layer()->cornerRadius(), 15);
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_EQ(UIViewAnimationOptionsCurve(lastAnimation()->options()), UIViewAnimationOptionCurveLinear);
    advance(0.5);

    PopupAnimator::closeMessage(popup, backdrop, panel);
    // The message form starts closing inside the call, so its animation is already the last one
    // recorded, with no turn of the run loop in between.
    EXPECT_EQ(lastAnimation()->delay(), 0.1);
    EXPECT_EQ(lastAnimation()->damping(), 1.0);
    EXPECT_EQ(panel->transform(), CGAffineTransformMakeScale(0.2, 0.2));
    // The 0.1 s delay counts too: the popup goes 0.6 s after the call, so it must still be there
    // at 0.59.
    advance(0.59);
    EXPECT_EQ(popup->superview(), window_);
    advance(0.01);
    EXPECT_EQ(popup->superview(), nullptr);
}

}  // namespace
