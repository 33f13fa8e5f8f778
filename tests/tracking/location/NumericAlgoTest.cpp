/*
 * Draws from the deck under several random sources and checks that each run of ten draws holds 1
 * to 10 once each, and where the 10 falls in the first run. The sources are installed in the
 * shared Arc4Random, so they affect each deck that draws while they are set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/location/Arc4Random.h"
#include "tracking/location/NumericAlgo.h"

namespace {
class NumericAlgoTest : public ::testing::Test {
protected:
    // One test installs a generator that refers to a local variable of its body, so it must not
    // stay in place after the test.
    void TearDown() override { Arc4Random::reset(); }
};

struct Source {
    std::string name;
    // Returns a generator in its starting state; the entry for the device returns an empty
    // function instead.
    std::function<std::function<std::uint32_t()>()> make;
};

std::vector<Source> sources() {
    return {
        {"always 0", [] { return [] { return std::uint32_t(0); }; }},
        {"always the largest value", [] { return [] { return std::uint32_t(0xFFFFFFFF); }; }},
        {"counting", [] { return [n = std::uint32_t(0)]() mutable { return n += 0x1234567; }; }},
        {"seeded 1", [] { return [g = std::mt19937(1)]() mutable { return std::uint32_t(g()); }; }},
        {"seeded 2", [] { return [g = std::mt19937(2)]() mutable { return std::uint32_t(g()); }; }},
        {"the device", [] { return std::function<std::uint32_t()>(); }},
    };
}
}  // namespace

TEST_F(NumericAlgoTest, EverySeriesOfTenDrawsIsEachNumberOnce) {
    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const auto& source : sources()) {
        Arc4Random::setGenerator(source.make());
        NumericAlgo deck;
        // The same deck serves all 50 series, so the passage from one series to the next is tested
        // as well.
        for (int series = 0; series < 50; ++series) {
            std::vector<int> drawn;
            for (int i = 0; i < 10; ++i) drawn.push_back(deck.getNext());
            std::sort(drawn.begin(), drawn.end());
            ASSERT_EQ(drawn, all) << source.name << ", series " << series;
        }
    }
}

TEST_F(NumericAlgoTest, TheFirstSeriesDrawsTenLastUnlessTheRandomValueRoundsToOne) {
    // The modulus 0xFFFFFF00 is 2^32 - 256, so the largest value handed out is 2^32 - 257, which
    // is under the bound given below.
    std::mt19937 g(7);
    // Below 2^32 - 128 a value stays below 2^32 in single precision.
    Arc4Random::setGenerator([&] { return std::uint32_t(g() % 0xFFFFFF00u); });
    NumericAlgo deck;
    for (int i = 0; i < 9; ++i) EXPECT_NE(deck.getNext(), 10);
    EXPECT_EQ(deck.getNext(), 10);
}
