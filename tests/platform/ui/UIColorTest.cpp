/*
 * Checks colour values: the named colours, reading components back, equality by value, and the
 * limiting of components to the range 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/UIColor.h"

TEST(UIColor, NamedColorsHaveTheirComponents) {
    EXPECT_EQ(*UIColor::whiteColor(), UIColor(1, 1, 1, 1));
    EXPECT_EQ(*UIColor::blackColor(), UIColor(0, 0, 0, 1));
    EXPECT_EQ(*UIColor::clearColor(), UIColor(0, 0, 0, 0));
    EXPECT_EQ(*UIColor::colorWithWhite(0.25, 0.5), UIColor(0.25, 0.25, 0.25, 0.5));
}

TEST(UIColor, GetRedFillsOnlyTheRequestedComponents) {
    auto color = UIColor::colorWithRed(0.1, 0.2, 0.3, 0.4);
    // Starts outside the 0 to 1 range, so a component left unwritten would show.
    double red = -1, alpha = -1;
    EXPECT_TRUE(color->getRed(&red, nullptr, nullptr, &alpha));
    EXPECT_DOUBLE_EQ(red, 0.1);
    EXPECT_DOUBLE_EQ(alpha, 0.4);
}

TEST(UIColor, EachCallMakesANewEqualColor) {
    auto a = UIColor::whiteColor();
    auto b = UIColor::whiteColor();
    // Compares the pointers, and so identity; isEqual below compares the components.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(UIColor::blackColor()));
    EXPECT_FALSE(a->isEqual(nullptr));
}

TEST(UIColor, OutOfRangeAndNaNComponentsAreClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Traced by component: -0.5 becomes 0, 1.5 becomes 1, NaN becomes 0 and 2 becomes 1.
    EXPECT_EQ(*UIColor::colorWithRed(-0.5, 1.5, nan, 2), UIColor(0, 1, 0, 1));
    EXPECT_EQ(UIColor::colorWithWhite(0.5, -1)->alpha(), 0);
}
