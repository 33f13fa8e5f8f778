/*
 * Keeps the latest samples in a fixed array with one index for the oldest and one for the newest.
 * Only addLocation() moves the indices; the readers rely on slots being filled from 0 upwards.
 */
#include "tracking/detection/CircularLocationBuffer.h"

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "store/ZVDateTimeUtils.h"

// The first sample goes to slot 0 without moving an index. The fifth lands in slot 4; the sixth
// wraps to slot 0, meets the oldest there and moves firstIdx_ to 1.
int CircularLocationBuffer::addLocation(const std::shared_ptr<ZVLocation>& location) {
    const bool first = !added_;
    if (!first) lastIdx_ = (lastIdx_ + 1) % kSize;
    lastFiveLocations_[lastIdx_] = location;
    added_ = true;
    if (!first && lastIdx_ == firstIdx_) firstIdx_ = (firstIdx_ + 1) % kSize;
    return lastIdx_;
}

std::shared_ptr<ZVLocation> CircularLocationBuffer::getFirstLocation() const { return lastFiveLocations_[firstIdx_]; }

std::shared_ptr<ZVLocation> CircularLocationBuffer::getLatestLocation() const { return lastFiveLocations_[lastIdx_]; }

// Slot order is not age order once the ring has wrapped: after six samples the newest comes first.
std::vector<std::shared_ptr<ZVLocation>> CircularLocationBuffer::getLocations() const {
    std::vector<std::shared_ptr<ZVLocation>> samples;
    for (const auto& slot : lastFiveLocations_) {
        if (!slot) break;
        samples.push_back(slot);
    }
    return samples;
}

void CircularLocationBuffer::show() const {
    SystemLog::write(stringWithFormat("Show: First Idx %d", firstIdx_));
    SystemLog::write(stringWithFormat("Show: Last Idx %d", lastIdx_));
    for (int slot = 0; slot < kSize; ++slot) {
        const auto& sample = lastFiveLocations_[slot];
        if (!sample) continue;
        SystemLog::write(stringWithFormat(
            "LocationBuffer:<%d>, <%f>, <%f>, <%@>", slot, sample->latitude_, sample->longitude_,
            sample->date_ ? ZVDateTimeUtils::stringFromDateWithTime(*sample->date_) : std::string("(null)")));
    }
}
