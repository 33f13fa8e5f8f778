#pragma once
#include <gtest/gtest.h>

#include "platform/ui/UIGeometry.h"

// Geometry after rotations and scalings carries rounding noise; these compare
// up to it.
inline void expectNear(CGPoint actual, CGPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << actual;
}

inline void expectNear(CGRect actual, CGRect expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << actual;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << actual;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << actual;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << actual;
}
