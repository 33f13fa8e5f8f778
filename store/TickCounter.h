#pragma once
#include <cstdint>

// Where one trip-list build spends its time, in ticks per kind of record.
// Written by the list builders on the main thread only.
struct TickCounter {
    static TickCounter& instance();

    std::uint64_t tick_start_ = 0;
    std::uint64_t tick_end_ = 0;
    std::uint64_t method_ticks_ = 0;
    std::uint64_t merchant_ticks_ = 0;
    std::uint64_t expense_ticks_ = 0;
    std::uint64_t vehicle_ticks_ = 0;
    std::uint64_t place_ticks_ = 0;
    std::uint64_t no_of_trips_ = 0;
    std::uint64_t no_of_routes_ = 0;

    // Clears the counts and starts the clock for a build over `trips` trips.
    void begin(std::uint64_t trips);
    // Stops the clock at the end of a build.
    void end();

    // Ticks spent since `start`; a clock set back counts as none.
    static std::uint64_t ticksSince(std::int64_t start);

    // Kept for the builders that call it at the end of a build; shows nothing.
    void show() const {}
};
