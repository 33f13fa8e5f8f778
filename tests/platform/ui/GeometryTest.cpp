/*
 * Pins down the arithmetic of rectangles and affine transforms with small cases worked out by
 * hand. The rectangle tests cover negative sizes, edges that only touch and insets larger than the
 * rectangle. The transform tests cover the order in which steps combine, inverses and bounding
 * boxes. Results that stay exact are compared with EXPECT_EQ, while those that go through sines,
 * cosines or an inverse use expectNear, which allows for rounding. The y axis points down, which
 * settles the direction of a positive turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/CGAffineTransform.h"
#include "platform/ui/UIGeometry.h"
#include "tests/platform/ui/NearGeometry.h"

TEST(CGRect, EdgesAndMiddlesReadNegativeSizesAsTheirStandardForm) {
    struct Case {
        CGRect rect;
        CGFloat minX, midX, maxX, minY, midY, maxY, width, height;
    };
    // The first two rows are the same area written from opposite corners: starting at 40 with
    // width -30 spans 10 to 40, so both must give the same edges and a positive width.
    const Case cases[] = {
        {CGRectMake(10, 20, 30, 40), 10, 25, 40, 20, 40, 60, 30, 40},
        {CGRectMake(40, 60, -30, -40), 10, 25, 40, 20, 40, 60, 30, 40},
        {CGRectZero, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect);
        EXPECT_EQ(CGRectGetMinX(c.rect), c.minX);
        EXPECT_EQ(CGRectGetMidX(c.rect), c.midX);
        EXPECT_EQ(CGRectGetMaxX(c.rect), c.maxX);
        EXPECT_EQ(CGRectGetMinY(c.rect), c.minY);
        EXPECT_EQ(CGRectGetMidY(c.rect), c.midY);
        EXPECT_EQ(CGRectGetMaxY(c.rect), c.maxY);
        EXPECT_EQ(CGRectGetWidth(c.rect), c.width);
        EXPECT_EQ(CGRectGetHeight(c.rect), c.height);
    }
}

// The left and top edges belong to the rectangle and the right and bottom ones don't, so
// rectangles laid side by side never both claim a point. By the same rule an empty rectangle holds
// nothing, not even its own origin.
TEST(CGRect, ContainsPointIsHalfOpen) {
    CGRect r = CGRectMake(0, 0, 10, 10);
    EXPECT_TRUE(CGRectContainsPoint(r, {0, 0}));
    EXPECT_TRUE(CGRectContainsPoint(r, {9.999, 9.999}));
    EXPECT_FALSE(CGRectContainsPoint(r, {10, 5}));
    EXPECT_FALSE(CGRectContainsPoint(r, {5, 10}));
    EXPECT_FALSE(CGRectContainsPoint(r, {-0.001, 5}));
    EXPECT_FALSE(CGRectContainsPoint(CGRectZero, {0, 0}));
}

TEST(CGRect, IntersectsNeedsSharedAreaNotJustAnEdge) {
    CGRect r = CGRectMake(0, 0, 10, 10);
    EXPECT_TRUE(CGRectIntersectsRect(r, CGRectMake(9, 9, 5, 5)));
    EXPECT_TRUE(CGRectIntersectsRect(r, CGRectMake(2, 2, 1, 1)));
    EXPECT_FALSE(CGRectIntersectsRect(r, CGRectMake(10, 0, 5, 5)));
    // Lies inside r but has no width, so there is no area to share.
    EXPECT_FALSE(CGRectIntersectsRect(r, CGRectMake(3, 3, 0, 4)));
    // In standard form this spans 7 to 12 on both axes, which overlaps r from 7 to 10. Compared by
    // its raw origin of 12 it would seem to miss.
    EXPECT_TRUE(CGRectIntersectsRect(r, CGRectMake(12, 12, -5, -5)));
}

TEST(CGRect, InsetShrinksGrowsAndCollapsesToTheMiddle) {
    EXPECT_EQ(CGRectInset(CGRectMake(0, 0, 100, 50), 10, 5), CGRectMake(10, 5, 80, 40));
    EXPECT_EQ(CGRectInset(CGRectMake(0, 0, 100, 50), -10, -5), CGRectMake(-10, -5, 120, 60));
    // Taking 60 from both sides of a width of 100 would leave -20. The result is the middle point
    // with both sizes zero, even though the height was not inset.
    EXPECT_EQ(CGRectInset(CGRectMake(0, 0, 100, 50), 60, 0), CGRectMake(50, 25, 0, 0));
    // The insets are given as top, left, bottom, right: x moves by 2 and y by 1, the width loses 2
    // + 4 and the height 1 + 3.
    EXPECT_EQ(UIEdgeInsetsInsetRect(CGRectMake(0, 0, 100, 50), UIEdgeInsetsMake(1, 2, 3, 4)), CGRectMake(2, 1, 94, 46));
}

TEST(CGAffineTransform, BuildersComposeInThePlatformsOrder) {
    // Scale applies before the translation it is added to...
    CGAffineTransform moveThenScale = CGAffineTransformScale(CGAffineTransformMakeTranslation(10, 0), 2, 2);
    // (1, 1) doubles to (2, 2) and then moves to (12, 2). Moving first would give (22, 2), as the
    // last case of this group does.
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, moveThenScale), CGPointMake(12, 2));
    // ...and Concat(a, b) applies a first.
    CGAffineTransform scaleThenMove =
        CGAffineTransformConcat(CGAffineTransformMakeScale(2, 2), CGAffineTransformMakeTranslation(10, 0));
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, scaleThenMove), CGPointMake(12, 2));
    CGAffineTransform moveFirst =
        CGAffineTransformConcat(CGAffineTransformMakeTranslation(10, 0), CGAffineTransformMakeScale(2, 2));
    EXPECT_EQ(CGPointApplyAffineTransform({1, 1}, moveFirst), CGPointMake(22, 2));

    // A quarter turn takes the x axis onto the (downward) y axis.
    expectNear(CGPointApplyAffineTransform({1, 0}, CGAffineTransformMakeRotation(std::numbers::pi / 2)), {0, 1});
    // Four quarter turns (the loader's spin) come back to the start.
    CGAffineTransform t = CGAffineTransformIdentity;
    // Each turn builds on the last, and so does its rounding error, hence the near comparison
    // below.
    for (int i = 0; i < 4; ++i) t = CGAffineTransformRotate(t, std::numbers::pi / 2);
    expectNear(CGPointApplyAffineTransform({3, 4}, t), {3, 4});
}

TEST(CGAffineTransform, IdentityScaleBackAndInverse) {
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGAffineTransformIdentity));
    CGAffineTransform popup = CGAffineTransformScale(CGAffineTransformIdentity, 0.4, 0.4);
    EXPECT_FALSE(CGAffineTransformIsIdentity(popup));
    // 0.4 times 2.5 brings both scales back to 1.
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGAffineTransformScale(popup, 2.5, 2.5)));

    // Uneven scaling, a flip, a turn and a shift together leave no entry of the matrix at zero, so
    // a mistake in any term of the inverse would show.
    CGAffineTransform mixed =
        CGAffineTransformTranslate(CGAffineTransformRotate(CGAffineTransformMakeScale(2, -3), 0.7), 5, -8);
    CGAffineTransform inverse = CGAffineTransformInvert(mixed);
    expectNear(CGPointApplyAffineTransform(CGPointApplyAffineTransform({13, -4}, mixed), inverse), {13, -4});

    // A transform that squashes to nothing has no inverse and comes back unchanged.
    CGAffineTransform flat = CGAffineTransformMakeScale(0, 1);
    // The determinant is 0 * 1 = 0, and the inverse would have to divide by it.
    EXPECT_FALSE(CGAffineTransformIsInvertible(flat));
    EXPECT_EQ(CGAffineTransformInvert(flat), flat);
}

TEST(CGAffineTransform, RectsBecomeTheBoundingBoxOfTheirCorners) {
    // The turn takes (x, y) to (-y, x), so x 0 to 20 becomes y 0 to 20, and y 0 to 10 becomes x
    // -10 to 0.
    expectNear(
        CGRectApplyAffineTransform(CGRectMake(0, 0, 20, 10), CGAffineTransformMakeRotation(std::numbers::pi / 2)),
        CGRectMake(-10, 0, 10, 20));
    // The corners lie 10 * sqrt(2) from the centre and an eighth of a turn puts them on the axes,
    // so the box around the square grows to 20 * sqrt(2).
    expectNear(
        CGRectApplyAffineTransform(CGRectMake(-10, -10, 20, 20), CGAffineTransformMakeRotation(std::numbers::pi / 4)),
        CGRectMake(-10 * std::sqrt(2), -10 * std::sqrt(2), 20 * std::sqrt(2), 20 * std::sqrt(2)));
    // Mirroring takes x 1 to 4 onto -4 to -1. The result starts at the new left edge and keeps a
    // positive width.
    EXPECT_EQ(CGRectApplyAffineTransform(CGRectMake(1, 2, 3, 4), CGAffineTransformMakeScale(-1, 1)),
              CGRectMake(-4, 2, 3, 4));
    // A size has no position, so a translation leaves it alone.
    EXPECT_EQ(CGSizeApplyAffineTransform({3, 4}, CGAffineTransformMakeTranslation(100, 100)), CGSizeMake(3, 4));
}
