#pragma once
#include <array>
#include <memory>
#include <vector>

#include "store/LocationRecords.h"

// The detector's ring of the last five samples, about one a minute. A new
// trip starts at its oldest sample, so the trip begins where the drive began,
// not where it was noticed. Samples are shared objects: re-dating the one a
// trip starts at re-dates it in the ring too.
class CircularLocationBuffer {
public:
    static constexpr int kSize = 5;

    // Stores the sample as the newest, dropping the oldest once five are held;
    // returns the slot written.
    int addLocation(const std::shared_ptr<ZVLocation>& location);
    // The oldest sample; nullptr while none.
    std::shared_ptr<ZVLocation> getFirstLocation() const;
    // The newest sample; nullptr while none.
    std::shared_ptr<ZVLocation> getLatestLocation() const;
    // The samples of slots 0 to 4 in slot order, up to the first empty slot.
    std::vector<std::shared_ptr<ZVLocation>> getLocations() const;
    int getFirstIndex() const { return firstIdx_; }
    int getLastIndex() const { return lastIdx_; }
    // The indices and every filled slot, to the system log.
    void show() const;

private:
    std::array<std::shared_ptr<ZVLocation>, kSize> lastFiveLocations_;
    int firstIdx_ = 0;
    int lastIdx_ = 0;
    bool added_ = false;
};
