#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/foundation/StringFormat.h"
#include "trips/screen/KeptNumberText.h"

// A kept text is always the one the format writes for the latest inputs:
// after a repeat, a change of number, of sign of zero, or of leading text.
TEST(KeptNumberText, IsAlwaysTheTextOfTheLatestInputs) {
    struct Step { const char* leading; double value; };
    const Step steps[] = {
        {"$", 0.0},  {"$", 0.0},    {"$", -0.0},    {"$", 0.0},   {"$", 12.345}, {"$", 12.345},
        {"\u20AC", 12.345}, {"$", 12.345}, {"$", 12.346}, {"", 12.346}, {"$", std::nan("")},
        {"$", std::nan("")}, {"$", std::numeric_limits<double>::infinity()}, {"$", 1e300}, {"$", 0.005},
    };
    KeptNumberText amount("%@ %0.2f");
    KeptNumberText distance("%0.1f");
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.leading) + " " + std::to_string(step.value));
        EXPECT_EQ(amount.text(step.leading, step.value), stringWithFormat("%@ %0.2f", std::string(step.leading), step.value));
        EXPECT_EQ(distance.text(step.value), stringWithFormat("%0.1f", step.value));
    }
}
