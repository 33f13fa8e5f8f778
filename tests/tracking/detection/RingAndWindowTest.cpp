/*
 * Checks the two small fixed-size stores that smooth detection input: a ring of the last five
 * location samples and a window over at most three distances. Each table case builds a fresh
 * object, feeds it in order and compares both the results and the raw slots, so a change in slot
 * order fails even when the oldest, newest or mean stays right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tracking/detection/CircularLocationBuffer.h"
#include "tracking/detection/MetersWindow.h"

namespace {
// The latitude doubles as the sample's number, so a slot's content can be read back as 1, 2, 3.
std::shared_ptr<ZVLocation> sample(double latitude) {
    auto s = std::make_shared<ZVLocation>();
    s->latitude_ = latitude;
    s->longitude_ = 1;
    return s;
}

std::vector<double> latitudes(const std::vector<std::shared_ptr<ZVLocation>>& samples) {
    std::vector<double> out;
    for (const auto& s : samples) out.push_back(s->latitude_);
    return out;
}

struct RingCase {
    const char* name;
    int adds;  // samples 1, 2, ... adds
    int firstIdx, lastIdx;
    double oldest, newest;        // 0: none
    std::vector<double> inSlots;  // slot order
};

TEST(CircularLocationBufferTest, HoldsTheLastFiveSamplesWithTheOldestMarked) {
    const std::vector<RingCase> cases = {
        {"empty", 0, 0, 0, 0, 0, {}},
        {"one", 1, 0, 0, 1, 1, {1}},
        {"three", 3, 0, 2, 1, 3, {1, 2, 3}},
        {"full", 5, 0, 4, 1, 5, {1, 2, 3, 4, 5}},
        {"one over", 6, 1, 0, 2, 6, {6, 2, 3, 4, 5}},
        {"twice round and one", 11, 1, 0, 7, 11, {11, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CircularLocationBuffer ring;
        // Slots are filled round robin: the sixth add returns slot 0 and overwrites sample 1,
        // which moves the oldest mark on to slot 1.
        for (int i = 1; i <= c.adds; ++i) EXPECT_EQ(ring.addLocation(sample(i)), (i - 1) % 5);
        EXPECT_EQ(ring.getFirstIndex(), c.firstIdx);
        EXPECT_EQ(ring.getLastIndex(), c.lastIdx);
        // An empty ring gives null for both ends, which the table writes as 0; real samples count
        // from 1.
        EXPECT_EQ(ring.getFirstLocation() ? ring.getFirstLocation()->latitude_ : 0, c.oldest);
        EXPECT_EQ(ring.getLatestLocation() ? ring.getLatestLocation()->latitude_ : 0, c.newest);
        EXPECT_EQ(latitudes(ring.getLocations()), c.inSlots);
    }
}

struct WindowCase {
    const char* name;
    std::vector<double> values;  // a negative value stands for a reset
    std::vector<double> means;   // one per stored value
};

TEST(MetersWindowTest, AveragesTheValuesSinceTheLastResetAtMostThree) {
    const std::vector<WindowCase> cases = {
        {"one, two, three, then the last three", {30, 60, 90, 120}, {30, 45, 60, 90}},
        {"a reset starts again from one value", {300, 300, -1, 0, 60}, {300, 300, 0, 30}},
        {"a reset never lets an empty slot in", {90, -1, 30, -1, 12}, {90, 30, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MetersWindow window;
        std::vector<double> means;
        for (double v : c.values) {
            // A reset yields no mean, so means is shorter than values by the number of resets.
            // With 30, 60, 90, 120 the last mean is (60 + 90 + 120) / 3 = 90.
            if (v < 0)
                window.reset();
            else
                means.push_back(window.add(v));
        }
        EXPECT_EQ(means, c.means);
    }
}

TEST(MetersWindowTest, AResetEmptiesEverySlotAndWritesFromTheFirstAgain) {
    MetersWindow window;
    window.add(10);
    window.add(20);
    window.reset();
    // An empty slot holds -1 rather than 0, because 0 metres is a real value for a parked car and
    // has to count in the mean.
    EXPECT_EQ(window.slots(), (std::array<double, 3>{-1, -1, -1}));
    EXPECT_EQ(window.counter(), 0);
    window.add(5);
    EXPECT_EQ(window.slots(), (std::array<double, 3>{5, -1, -1}));
}
}  // namespace
