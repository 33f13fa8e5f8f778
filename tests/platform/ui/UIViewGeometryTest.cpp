#include <gtest/gtest.h>

#include <numbers>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/NearGeometry.h"
#include "tests/support/TestEnvironment.h"

using UIViewGeometryTest = DrivloTest;

namespace {
constexpr double kQuarterTurn = std::numbers::pi / 2;
}  // namespace

TEST_F(UIViewGeometryTest, FrameIsCentreAndBoundsAndRoundTrips) {
    auto view = std::make_shared<UIView>(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    EXPECT_EQ(view->frame(), CGRectMake(10, 20, 100, 50));

    view->setCenter({200, 300});
    EXPECT_EQ(view->frame(), CGRectMake(150, 275, 100, 50));
    view->setBounds(CGRectMake(5, 5, 40, 20));  // a bounds origin scrolls content, not the frame
    EXPECT_EQ(view->frame(), CGRectMake(180, 290, 40, 20));
    EXPECT_EQ(view->center(), CGPointMake(200, 300));

    // A negative size is read as its standard form.
    view->setFrame(CGRectMake(100, 100, -40, -20));
    EXPECT_EQ(view->frame(), CGRectMake(60, 80, 40, 20));
}

TEST_F(UIViewGeometryTest, TransformedFrameIsTheBoundingBoxAndBoundsStay) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 40));
    view->setTransform(CGAffineTransformMakeScale(0.4, 0.4));
    expectNear(view->frame(), CGRectMake(30, 12, 40, 16));
    EXPECT_EQ(view->bounds().size, CGSizeMake(100, 40));
    EXPECT_EQ(view->center(), CGPointMake(50, 20));

    view->setTransform(CGAffineTransformMakeRotation(kQuarterTurn));
    expectNear(view->frame(), CGRectMake(30, -30, 40, 100));

    // Back to identity: the popup's panel returns to its laid-out frame.
    view->setTransform(CGAffineTransformIdentity);
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 100, 40));

    // Setting the frame under a transform moves the centre and sizes the bounds;
    // the transform stays.
    view->setTransform(CGAffineTransformMakeScale(2, 2));
    view->setFrame(CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(view->center(), CGPointMake(5, 5));
    EXPECT_EQ(view->bounds().size, CGSizeMake(10, 10));
    expectNear(view->frame(), CGRectMake(-5, -5, 20, 20));
}

TEST_F(UIViewGeometryTest, ConvertPointThroughNestedTransformedViews) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 400, 400));
    auto outer = std::make_shared<UIView>(CGRectMake(100, 100, 200, 100));
    auto inner = std::make_shared<UIView>(CGRectMake(50, 25, 100, 50));
    root->addSubview(outer);
    outer->addSubview(inner);

    EXPECT_EQ(inner->convertPoint({0, 0}, root), CGPointMake(150, 125));

    // Turning the outer view a quarter turn about its centre (200, 150) carries its
    // content along: its local (0, 0) is 100 left and 50 up of its centre.
    outer->setTransform(CGAffineTransformMakeRotation(kQuarterTurn));
    expectNear(outer->convertPoint({0, 0}, root), {250, 50});
    expectNear(inner->convertPoint({0, 0}, root), {225, 100});
    // Scrolling the outer view's bounds shifts what is inside it.
    outer->setBounds(CGRectMake(10, 0, 200, 100));
    expectNear(inner->convertPoint({0, 0}, root), {225, 90});

    // Each direction undoes the other, also between siblings and with a scaled inner view.
    inner->setTransform(CGAffineTransformMakeScale(0.5, 2));
    auto sibling = std::make_shared<UIView>(CGRectMake(7, 9, 30, 30));
    sibling->setTransform(CGAffineTransformMakeRotation(0.3));
    root->addSubview(sibling);
    CGPoint p{13, -4};
    CGPoint there = inner->convertPoint(p, sibling);
    expectNear(inner->convertPoint_fromView(there, sibling), p);
    expectNear(sibling->convertPoint(there, inner), p);
    expectNear(root->convertPoint(inner->convertPoint(p, root), inner), p);

    EXPECT_EQ(inner->convertRect(inner->bounds(), inner), inner->bounds());
    // Inner is 50 x 100 on screen after its own scale, turned a quarter by the outer view.
    CGRect box = inner->convertRect(inner->bounds(), root);
    expectNear(box, CGRectMake(150, 115, 100, 50));
    expectNear(root->convertRect_fromView(inner->bounds(), inner), box);
}

TEST_F(UIViewGeometryTest, NullTargetMeansTheWindowAndWindowsConvertThroughTheScreen) {
    auto left = UIWindow::create(CGRectMake(0, 0, 100, 100));
    auto right = UIWindow::create(CGRectMake(200, 50, 100, 100));
    auto view = std::make_shared<UIView>(CGRectMake(10, 10, 20, 20));
    left->addSubview(view);

    EXPECT_EQ(view->convertPoint({1, 1}, nullptr), CGPointMake(11, 11));
    EXPECT_EQ(view->convertPoint_fromView({11, 11}, nullptr), CGPointMake(1, 1));
    // Left window's (11, 11) is the screen's (11, 11), which is right window's (-189, -39).
    EXPECT_EQ(view->convertPoint({1, 1}, right), CGPointMake(-189, -39));
    EXPECT_EQ(right->convertPoint_fromWindow({11, 11}, nullptr), CGPointMake(-189, -39));
    EXPECT_EQ(right->convertPoint_toWindow({0, 0}, left), CGPointMake(200, 50));
}

TEST_F(UIViewGeometryTest, SizeToFitKeepsTheOriginAndLayoutRunsOnlyWhenAsked) {
    struct Fitting : UIView {
        using UIView::UIView;
        int layouts = 0;
        CGSize sizeThatFits(CGSize) const override { return {30, 12}; }
        void layoutSubviews() override { ++layouts; }
    };
    auto view = std::make_shared<Fitting>(CGRectMake(5, 6, 100, 100));
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);

    view->sizeToFit();
    EXPECT_EQ(view->frame(), CGRectMake(5, 6, 30, 12));
    EXPECT_EQ(view->layouts, 1);  // a size change marks, it does not lay out
    EXPECT_TRUE(view->needsLayout());
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);

    view->setCenter({50, 50});  // moving does not need a new layout
    EXPECT_FALSE(view->needsLayout());
}
