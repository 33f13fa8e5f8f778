#pragma once
#include <array>

// The last three window distances of a check, and their mean: the mean of the
// values stored since the last reset, at most the last three. An empty slot
// holds -1.0 and never enters the mean.
class MetersWindow {
public:
    MetersWindow() { reset(); }

    // Stores one window's metres and returns the mean.
    double add(double meters);
    void reset();

    const std::array<double, 3>& slots() const { return slots_; }
    // Values stored since the last reset, held at 3.
    int counter() const { return counter_; }
    // The slot the next value goes to.
    int writePosition() const { return position_; }

private:
    std::array<double, 3> slots_{};
    int counter_ = 0;
    int position_ = 0;
};
