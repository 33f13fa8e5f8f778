/*
 * Keeps one set of timings for the process: begin resets it and takes the start tick, and end
 * takes the closing tick.
 */
#include "store/TickCounter.h"

#include <algorithm>

#include "store/ZVDateTimeUtils.h"

TickCounter& TickCounter::instance() {
    static TickCounter counter;
    return counter;
}

void TickCounter::begin(std::uint64_t trips) {
    *this = TickCounter{};
    tick_start_ = static_cast<std::uint64_t>(ZVDateTimeUtils::ticks());
    no_of_trips_ = trips;
}

void TickCounter::end() {
    tick_end_ = static_cast<std::uint64_t>(ZVDateTimeUtils::ticks());
    show();
}

std::uint64_t TickCounter::ticksSince(std::int64_t start) {
    // Subtracted as signed numbers: start 100 and now 90 give -10, raised to 0, where an unsigned
    // difference would wrap to a huge count.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, ZVDateTimeUtils::ticks() - start));
}
