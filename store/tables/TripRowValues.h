#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/data/NSAttributeValue.h"
#include "store/TickCounter.h"
#include "store/ZVDateTimeUtils.h"

// Small conversions shared by the trip tables.
namespace trip_rows {

// An empty optional is an empty attribute.
template <class T>
NSAttributeValue optionalValue(const std::optional<T>& value) {
    return value ? NSAttributeValue(*value) : NSAttributeValue();
}

// A coordinate as stored: a double that is not a number (or infinite) is kept
// as an empty attribute rather than as a value nobody can compare.
inline NSAttributeValue coordinateValue(double degrees) { return optionalValue(Decimal::fromDouble(degrees)); }

// Ticks spent since `start`; a clock set back counts as none.
inline std::uint64_t ticksSince(std::int64_t start) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, ZVDateTimeUtils::ticks() - start));
}

}  // namespace trip_rows
