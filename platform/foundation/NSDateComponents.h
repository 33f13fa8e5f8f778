#pragma once
#include <cstdint>
#include <optional>

// Which calendar fields an operation reads or yields; combine with |.
enum NSCalendarUnit : std::uint32_t {
    NSCalendarUnitEra = 1u << 1,
    NSCalendarUnitYear = 1u << 2,
    NSCalendarUnitMonth = 1u << 3,
    NSCalendarUnitDay = 1u << 4,
    NSCalendarUnitHour = 1u << 5,
    NSCalendarUnitMinute = 1u << 6,
    NSCalendarUnitSecond = 1u << 7,
    NSCalendarUnitWeekday = 1u << 9,
    NSCalendarUnitNanosecond = 1u << 15,
};

constexpr NSCalendarUnit operator|(NSCalendarUnit a, NSCalendarUnit b) {
    return static_cast<NSCalendarUnit>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr NSCalendarUnit kNSCalendarUnitAll = NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitMonth |
                                             NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute |
                                             NSCalendarUnitSecond | NSCalendarUnitWeekday |
                                             NSCalendarUnitNanosecond;

// Calendar fields, each one present or not. Months and days count from 1;
// weekday runs 1 (Sunday) to 7 (Saturday). As an amount to add, a field is a
// signed count of its unit.
struct NSDateComponents {
    std::optional<int> era = std::nullopt;
    std::optional<int> year = std::nullopt;
    std::optional<int> month = std::nullopt;
    std::optional<int> day = std::nullopt;
    std::optional<int> hour = std::nullopt;
    std::optional<int> minute = std::nullopt;
    std::optional<int> second = std::nullopt;
    std::optional<int> nanosecond = std::nullopt;
    std::optional<int> weekday = std::nullopt;

    bool operator==(const NSDateComponents&) const = default;
};
