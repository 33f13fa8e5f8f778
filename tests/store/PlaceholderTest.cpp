/*
 * One test that succeeds without checking anything, so the suite has something to run.
 */
#include <gtest/gtest.h>
TEST(StorePlaceholder, Builds) { SUCCEED(); }
