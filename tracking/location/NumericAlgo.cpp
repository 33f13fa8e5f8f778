#include "tracking/location/NumericAlgo.h"

#include <algorithm>
#include <utility>

#include "platform/location/Arc4Random.h"

int NumericAlgo::getNext() {
    c_idx_ = (c_idx_ + 1) % 10;
    // Single precision on purpose: 32 random bits scaled into [0, 1], then a
    // position among the numbers not yet drawn in this series.
    const float u = static_cast<float>(arc4random()) * 0x1p-32f;
    const float position = u * static_cast<float>(9 - c_idx_) + static_cast<float>(c_idx_);
    const int j = std::clamp(static_cast<int>(position), c_idx_, 9);
    std::swap(k_[j], k_[c_idx_]);
    return k_[c_idx_];
}
