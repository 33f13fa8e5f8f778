/*
 * Passes as soon as the program compiles and links; it checks no behaviour.
 */
#include <gtest/gtest.h>
TEST(DataPlaceholder, Builds) { SUCCEED(); }
