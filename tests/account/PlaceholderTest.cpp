/*
 * Registers one account test that passes whenever the program builds.
 */
#include <gtest/gtest.h>
TEST(AccountPlaceholder, Builds) { SUCCEED(); }
