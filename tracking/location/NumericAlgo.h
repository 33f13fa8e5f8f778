#pragma once
#include <array>

// A shuffled deck of the numbers 1 to 10: every series of ten draws (counted
// from creation) returns each number exactly once, in random order.
class NumericAlgo {
public:
    int getNext();

private:
    std::array<int, 10> k_{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int c_idx_ = -1;
};
